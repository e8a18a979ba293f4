/*
 * Turns a JSON description of a UI tree into a prefab whose build function creates the objects.
 * Reading comes first: ReadObject fills a Node tree, and component fields become stored setters
 * instead of being applied at once. References between objects are collected in the Context,
 * resolved by ResolveLink when the whole tree is known, and wired after Build has created the
 * objects. Readers return an error text, empty on success, and the first error ends the load. A
 * sprite or texture that is not found gives only a warning.
 */
#include "engine/ui/UiLayoutLoader.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

using json = nlohmann::json;
using BuildStep = std::function<void(GameObject&)>;

using Types = std::set<std::string, std::less<>>;

// A field naming another object of the layout (a toggle's check mark, a scroll view's
// content): checked once the whole tree is read, wired once the whole tree is built.
// Objects are found again by their child indices from the root.
struct PendingLink {
    // Child indices from the root: {0, 2} is the third child of the root's first child, and an
    // empty list is the root itself.
    std::vector<int> owner;
    // Filled in by ResolveLink; until then an empty list does not mean the root.
    std::vector<int> target;
    std::string where;  // object path, component and field, for messages
    std::string path;   // as written
    std::string kind;   // what the target must carry, for messages
    // Runs on the component types listed in the layout, before any object exists.
    std::function<bool(const Types&)> accepts;
    // Runs once for every build, on the objects of that build.
    std::function<void(GameObject& owner, GameObject& target)> apply;
};

// State shared by the readers during one load. ReadObject keeps objectPath and indexPath current,
// ReadComponents sets component, and ReadComponent sets field. RefField copies all four into a
// link, so each must be set before the field's reader is called.
struct Context {
    const UiLayoutLoader::Options& options;
    // Refers to the list in the Result being filled, so warnings reach the caller even when the
    // load fails later.
    std::vector<std::string>& warnings;
    std::string source;
    std::string objectPath;
    std::vector<int> indexPath;  // of the object being read
    std::string component;       // being read
    std::string field;           // being read
    std::vector<PendingLink> links;
};

// ---- Values ----------------------------------------------------------------------

std::string ReadFloat(const json& v, Context&, float& out) {
    // As in the other readers here, the returned text is the error and an empty text means
    // success. The range is checked as a double, because converting a value beyond float's range,
    // such as 1e39, is undefined.
    if (!v.is_number()) return "expected a number";
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "number out of range";
    out = static_cast<float>(d);
    return {};
}

std::string ReadUnitFloat(const json& v, Context& ctx, float& out) {
    std::string e = ReadFloat(v, ctx, out);
    // The value is already stored in out when the range check fails, so callers must drop it on an
    // error.
    if (e.empty() && (out < 0.0f || out > 1.0f)) return "expected a number from 0 to 1";
    return e;
}

std::string ReadInt(const json& v, Context&, int& out) {
    // The JSON library types numbers by how they are written, so 2.0 is a floating-point number
    // and is refused here.
    if (!v.is_number_integer()) return "expected a whole number";
    // Large unsigned values must be caught before the signed conversion: 18446744073709551615
    // would turn into -1 there and pass the range check below.
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return "number out of range";
    std::int64_t i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return "number out of range";
    out = static_cast<int>(i);
    return {};
}

std::string ReadBool(const json& v, Context&, bool& out) {
    if (!v.is_boolean()) return "expected true or false";
    out = v.get<bool>();
    return {};
}

std::string ReadString(const json& v, Context&, std::string& out) {
    if (!v.is_string()) return "expected a string";
    out = v.get<std::string>();
    return {};
}

// A list of count numbers (or from minCount to count of them, the rest kept).
std::string ReadFloats(const json& v, Context& ctx, float* out, size_t minCount, size_t count) {
    // Elements beyond the list's length are left untouched, so callers that allow a short list
    // must fill out with defaults first.
    if (!v.is_array() || v.size() < minCount || v.size() > count) {
        return minCount == count ? "expected a list of " + std::to_string(count) + " numbers"
                                 : "expected a list of " + std::to_string(minCount) + " to " +
                                       std::to_string(count) + " numbers";
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (std::string e = ReadFloat(v[i], ctx, out[i]); !e.empty()) return e;
    return {};
}

std::string ReadVector2(const json& v, Context& ctx, Vector2& out) {
    float f[2];
    if (std::string e = ReadFloats(v, ctx, f, 2, 2); !e.empty()) return e;
    out = {f[0], f[1]};
    return {};
}

std::string ReadRect(const json& v, Context& ctx, Rect& out) {
    float f[4];
    if (std::string e = ReadFloats(v, ctx, f, 4, 4); !e.empty()) return e;
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Tells the caller that the character is no hex digit; valid digits give 0 to 15.
    return -1;
}

// [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
std::string ReadColor(const json& v, Context& ctx, Color& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        // Alpha starts at 1, so the form without an alpha pair is opaque.
        float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // One round per pair of digits: seven characters give rounds 0 to 2 and nine give 0 to 3.
        // "#FF8000" becomes 255/255 = 1, 128/255 = about 0.5, and 0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]);
            int lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return {};
    }
    // ReadFloats leaves the fourth element alone for a list of three, so [1, 0, 0] keeps alpha at
    // 1.
    float f[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (std::string e = ReadFloats(v, ctx, f, 3, 4); !e.empty())
        return "expected a colour: " + e + " or a \"#RRGGBB\"";
    for (float c : f)
        if (c < 0.0f || c > 1.0f) return "colour channels go from 0 to 1";
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

template <class E>
auto EnumReader(std::vector<std::pair<std::string, E>> names) {
    // The returned reader owns the name table. Matching is exact, including case. The list of
    // allowed names is gathered during the search and used only when nothing matched, which also
    // covers a value that is not a string.
    return [names = std::move(names)](const json& v, Context&, E& out) -> std::string {
        std::string allowed;
        for (auto& [n, e] : names) {
            if (v.is_string() && v.get_ref<const std::string&>() == n) {
                out = e;
                return {};
            }
            allowed += (allowed.empty() ? "" : ", ") + n;
        }
        return "expected one of " + allowed;
    };
}

std::string ReadSprite(const json& v, Context& ctx, std::shared_ptr<Sprite>& out) {
    std::string name;
    if (std::string e = ReadString(v, ctx, name); !e.empty()) return e;
    // The lookup function is optional. Without one, or when it finds nothing, out stays null and a
    // warning is recorded, so a layout still loads with missing art.
    if (ctx.options.sprites) out = ctx.options.sprites(name);
    if (out == nullptr)
        ctx.warnings.push_back(ctx.source + ": " + ctx.objectPath + ": sprite '" + name + "' not found");
    return {};
}

std::string ReadTexture(const json& v, Context& ctx, std::shared_ptr<Texture>& out) {
    std::string name;
    if (std::string e = ReadString(v, ctx, name); !e.empty()) return e;
    // Handled like sprites: a missing lookup function or an unknown name gives a warning and a
    // null texture, not an error.
    if (ctx.options.textures) out = ctx.options.textures(name);
    if (out == nullptr)
        ctx.warnings.push_back(ctx.source + ": " + ctx.objectPath + ": texture '" + name + "' not found");
    return {};
}

// {"left": l, "right": r, "top": t, "bottom": b}; missing edges are 0.
std::string ReadRectOffset(const json& v, Context& ctx, RectOffset& out) {
    if (!v.is_object()) return "expected an object of \"left\", \"right\", \"top\", \"bottom\" numbers";
    for (auto& [key, value] : v.items()) {
        float* edge = key == "left"     ? &out.left
                      : key == "right"  ? &out.right
                      : key == "top"    ? &out.top
                      : key == "bottom" ? &out.bottom
                                        : nullptr;
        // A misspelt edge is refused here; ignoring it would leave that edge at its default
        // without a word.
        if (edge == nullptr) return "unknown edge '" + key + "' (left, right, top, bottom)";
        if (std::string e = ReadFloat(value, ctx, *edge); !e.empty()) return "'" + key + "': " + e;
    }
    return {};
}

// The minimum is a template argument so that ReadIntAtLeast<0> is a plain function with the same
// parameters as the other readers and can be passed to Field directly.
template <int Min>
std::string ReadIntAtLeast(const json& v, Context& ctx, int& out) {
    std::string e = ReadInt(v, ctx, out);
    if (e.empty() && out < Min) return "expected a whole number of at least " + std::to_string(Min);
    return e;
}

// One shared reader for every field that takes a TextAnchor, created on first use. Field copies it
// into its own closure.
const auto& TextAnchorReader() {
    static const auto read = EnumReader<TextAnchor>({
        {"UpperLeft", TextAnchor::UpperLeft},
        {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},
        {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter},
        {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},
        {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    });
    return read;
}

// ---- Components --------------------------------------------------------------------

template <class T>
using Setter = std::function<void(T&)>;
// Reads one JSON value and hands back a setter to be run later on the real component. The returned
// text is the error, empty when the setter is valid.
template <class T>
using FieldReader = std::function<std::string(const json&, Context&, Setter<T>&)>;
template <class T>
using FieldTable = std::map<std::string, FieldReader<T>, std::less<>>;

// A field stored in a member of the component (or of its base class).
template <class T, class C, class V, class Read>
FieldReader<T> Field(V C::*member, Read read) {
    // Parsing happens once, at load, and the setter holds the parsed value, so each build applies
    // the same value without the JSON. T is the component and C the class that declares the
    // member, which lets Text use Graphic::color. Values held by shared pointer, such as sprites,
    // are shared by all built objects.
    return [member, read](const json& v, Context& ctx, Setter<T>& out) -> std::string {
        V value{};
        if (std::string e = read(v, ctx, value); !e.empty()) return e;
        out = [member, value](T& t) { t.*member = value; };
        return {};
    };
}

// A field applied through a call (a setter that must not notify, a group to join).
template <class T, class V, class Read>
FieldReader<T> CallField(void (*apply)(T&, const V&), Read read) {
    // For values that must go through a method. T and V are spelled out at each use, because a
    // captureless lambda converts to the function pointer but the types cannot be deduced from it.
    return [apply, read](const json& v, Context& ctx, Setter<T>& out) -> std::string {
        V value{};
        if (std::string e = read(v, ctx, value); !e.empty()) return e;
        out = [apply, value](T& t) { apply(t, value); };
        return {};
    };
}

// A field naming another object by a path relative to this one: child names joined by
// '/', ".." for the parent, a leading '/' for the layout's root.
template <class T, class Target>
FieldReader<T> RefField(const char* kind, bool (*accepts)(const Types&), void (*assign)(T&, Target&)) {
    // Records a PendingLink instead of setting anything, because the target may come later in the
    // layout than the field naming it. The type check, the path lookup and the assignment are all
    // left to later stages.
    return [kind, accepts, assign](const json& v, Context& ctx, Setter<T>& out) -> std::string {
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            return "expected the path of an object (\"Child/Grandchild\", \"../Sibling\")";
        PendingLink link;
        // Copied, since ctx.indexPath changes as the reading moves on to other objects.
        link.owner = ctx.indexPath;
        link.where = ctx.objectPath + ": " + ctx.component + ": field '" + ctx.field + "'";
        link.path = v.get<std::string>();
        link.kind = kind;
        link.accepts = accepts;
        // Components are looked up on each build's own objects, so two builds never point into
        // each other. The null check matters for types added by the caller: HasGraphic lets them
        // through without knowing whether they really are graphics, and the build then warns and
        // leaves the field as it was.
        link.apply = [assign, where = link.where](GameObject& o, GameObject& t) {
            T* c = o.GetComponent<T>();
            Target* target = t.GetComponent<Target>();
            if (c == nullptr || target == nullptr) {
                Log(LogLevel::Warning, "UI layout: " + where + ": '" + t.GetName() + "' has nothing to link");
                return;
            }
            assign(*c, *target);
        };
        ctx.links.push_back(std::move(link));
        // ReadComponent calls every setter it collects, and calling an empty std::function throws,
        // so a link field supplies one that does nothing.
        out = [](T&) {};
        return {};
    };
}

bool AnyObject(const Types&) {
    return true;  // every layout object is a UI object with a RectTransform
}
bool HasText(const Types& t) {
    return t.count("Text") > 0;
}
bool HasToggleGroup(const Types& t) {
    return t.count("ToggleGroup") > 0;
}
// Declared ahead because HasGraphic needs it, while its definition depends on the component
// tables, which use HasGraphic themselves.
bool IsKnownType(std::string_view name);
// The graphic names are repeated here apart from the isGraphic flag in KnownComponents. A new
// built-in graphic must be added in both places, or links to it are refused.
bool HasGraphic(const Types& t) {
    // A component type added by the caller may be a graphic too.
    for (const std::string& n : t)
        if (n == "Image" || n == "RawImage" || n == "Text" || !IsKnownType(n)) return true;
    return false;
}

// Turns one component's JSON into a single build step. All fields are read before the step is
// made, so a bad field yields an error and no half-configured component.
template <class T>
std::string ReadComponent(const json& fields, Context& ctx, const FieldTable<T>& table, BuildStep& build) {
    std::vector<Setter<T>> setters;
    for (auto& [key, value] : fields.items()) {
        // Already used by ReadComponents to choose the table.
        if (key == "type") continue;
        auto it = table.find(key);
        // Unknown fields are errors, so a typing mistake cannot pass unnoticed.
        if (it == table.end()) return "unknown field '" + key + "'";
        // Set before the reader runs, because RefField builds its message from it.
        ctx.field = key;
        Setter<T> s;
        if (std::string e = it->second(value, ctx, s); !e.empty()) return "field '" + key + "': " + e;
        // nlohmann::json keeps object keys sorted, so the setters run in alphabetical order of the
        // field names, not in the order written in the file.
        setters.push_back(std::move(s));
    }
    build = [setters = std::move(setters)](GameObject& o) {
        // A component already on the object is reused and configured, and added only when absent.
        T* c = o.GetComponent<T>();
        if (c == nullptr) c = o.AddComponent<T>();
        for (auto& s : setters) s(*c);
    };
    return {};
}

// The table is a function-local static: it is built on first use and then shared by all loads, and
// the reference stays valid. The other table functions work the same way.
const FieldTable<RectTransform>& RectTransformFields() {
    static const FieldTable<RectTransform> t = {
        {"anchorMin", Field<RectTransform>(&RectTransform::anchorMin, ReadVector2)},
        {"anchorMax", Field<RectTransform>(&RectTransform::anchorMax, ReadVector2)},
        {"pivot", Field<RectTransform>(&RectTransform::pivot, ReadVector2)},
        {"sizeDelta", Field<RectTransform>(&RectTransform::sizeDelta, ReadVector2)},
        {"anchoredPosition", Field<RectTransform>(&RectTransform::anchoredPosition, ReadVector2)},
    };
    return t;
}

const FieldTable<Canvas>& CanvasFields() {
    static const FieldTable<Canvas> t = {
        {"renderMode",
         Field<Canvas>(&Canvas::renderMode, EnumReader<RenderMode>({
                                                {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                {"WorldSpace", RenderMode::WorldSpace},
                                            }))},
        {"planeDistance", Field<Canvas>(&Canvas::planeDistance, ReadFloat)},
        {"pixelPerfect", Field<Canvas>(&Canvas::pixelPerfect, ReadBool)},
        {"overrideSorting", Field<Canvas>(&Canvas::overrideSorting, ReadBool)},
        {"sortingOrder", Field<Canvas>(&Canvas::sortingOrder, ReadInt)},
        {"sortingLayerName", Field<Canvas>(&Canvas::sortingLayerName, ReadString)},
    };
    return t;
}

// Enum fields accept only the names listed here, so a new enum value has to be added to its list
// before a layout can use it.
const FieldTable<CanvasScaler>& CanvasScalerFields() {
    static const FieldTable<CanvasScaler> t = {
        {"uiScaleMode", Field<CanvasScaler>(&CanvasScaler::uiScaleMode,
                                            EnumReader<ScaleMode>({
                                                {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                                            }))},
        {"scaleFactor", Field<CanvasScaler>(&CanvasScaler::scaleFactor, ReadFloat)},
        {"referenceResolution", Field<CanvasScaler>(&CanvasScaler::referenceResolution, ReadVector2)},
        {"screenMatchMode",
         Field<CanvasScaler>(&CanvasScaler::screenMatchMode,
                             EnumReader<ScreenMatchMode>({
                                 {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                 {"Expand", ScreenMatchMode::Expand},
                                 {"Shrink", ScreenMatchMode::Shrink},
                             }))},
        {"matchWidthOrHeight", Field<CanvasScaler>(&CanvasScaler::matchWidthOrHeight, ReadUnitFloat)},
        {"referencePixelsPerUnit", Field<CanvasScaler>(&CanvasScaler::referencePixelsPerUnit, ReadFloat)},
    };
    return t;
}

// An alpha outside 0 to 1 fails the load; it is not clamped.
const FieldTable<CanvasGroup>& CanvasGroupFields() {
    static const FieldTable<CanvasGroup> t = {
        {"alpha", Field<CanvasGroup>(&CanvasGroup::alpha, ReadUnitFloat)},
        {"interactable", Field<CanvasGroup>(&CanvasGroup::interactable, ReadBool)},
        {"blocksRaycasts", Field<CanvasGroup>(&CanvasGroup::blocksRaycasts, ReadBool)},
        {"ignoreParentGroups", Field<CanvasGroup>(&CanvasGroup::ignoreParentGroups, ReadBool)},
    };
    return t;
}

// Adds the fields common to all graphics to a component's own table. The members belong to Graphic
// while the setters take T. Because emplace keeps an existing entry, a component that defines one
// of these keys itself keeps its own version.
template <class T>
void AddGraphicFields(FieldTable<T>& t) {
    t.emplace("color", Field<T>(&Graphic::color, ReadColor));
    t.emplace("raycastTarget", Field<T>(&Graphic::raycastTarget, ReadBool));
}

const FieldTable<Image>& ImageFields() {
    // Built by a lambda that runs at once, so the common graphic fields can be added before the
    // table becomes const.
    static const FieldTable<Image> t = [] {
        FieldTable<Image> f = {
            {"sprite", Field<Image>(&Image::sprite, ReadSprite)},
            // "type" names the component itself, so the image's type goes by another key.
            {"imageType", Field<Image>(&Image::type, EnumReader<ImageType>({
                                                         {"Simple", ImageType::Simple},
                                                         {"Sliced", ImageType::Sliced},
                                                         {"Tiled", ImageType::Tiled},
                                                         {"Filled", ImageType::Filled},
                                                     }))},
            {"fillMethod", Field<Image>(&Image::fillMethod, EnumReader<FillMethod>({
                                                                {"Horizontal", FillMethod::Horizontal},
                                                                {"Vertical", FillMethod::Vertical},
                                                                {"Radial90", FillMethod::Radial90},
                                                                {"Radial180", FillMethod::Radial180},
                                                                {"Radial360", FillMethod::Radial360},
                                                            }))},
            {"fillAmount", Field<Image>(&Image::fillAmount, ReadUnitFloat)},
            {"fillOrigin", Field<Image>(&Image::fillOrigin, ReadInt)},
            {"fillClockwise", Field<Image>(&Image::fillClockwise, ReadBool)},
            {"preserveAspect", Field<Image>(&Image::preserveAspect, ReadBool)},
        };
        AddGraphicFields(f);
        return f;
    }();
    return t;
}

const FieldTable<RawImage>& RawImageFields() {
    static const FieldTable<RawImage> t = [] {
        FieldTable<RawImage> f = {
            {"texture", Field<RawImage>(&RawImage::texture, ReadTexture)},
            {"uvRect", Field<RawImage>(&RawImage::uvRect, ReadRect)},
        };
        AddGraphicFields(f);
        return f;
    }();
    return t;
}

const FieldTable<Text>& TextFields() {
    static const FieldTable<Text> t = [] {
        FieldTable<Text> f = {
            {"text", Field<Text>(&Text::text, ReadString)},
            {"font", Field<Text>(&Text::font, ReadString)},
            {"fontSize", Field<Text>(&Text::fontSize, ReadInt)},
            {"lineSpacing", Field<Text>(&Text::lineSpacing, ReadFloat)},
            {"alignment", Field<Text>(&Text::alignment, TextAnchorReader())},
        };
        AddGraphicFields(f);
        return f;
    }();
    return t;
}

const FieldTable<Button>& ButtonFields() {
    static const FieldTable<Button> t = {
        {"interactable", Field<Button>(&Button::interactable, ReadBool)},
    };
    return t;
}

const FieldTable<EventTrigger>& EventTriggerFields() {
    // Empty on purpose of the lookup: the component can be listed, but any field besides "type" is
    // reported as unknown.
    static const FieldTable<EventTrigger> t;
    return t;
}

// isOn is set while the component is built, whereas graphic and group are links and are wired
// after the whole tree exists. A toggle therefore joins its group with its state already set.
const FieldTable<Toggle>& ToggleFields() {
    static const FieldTable<Toggle> t = {
        {"interactable", Field<Toggle>(&Toggle::interactable, ReadBool)},
        {"isOn",
         CallField<Toggle, bool>([](Toggle& c, const bool& v) { c.SetIsOnWithoutNotify(v); }, ReadBool)},
        {"graphic",
         RefField<Toggle, Graphic>("graphic", HasGraphic, [](Toggle& c, Graphic& g) { c.graphic = &g; })},
        {"group", RefField<Toggle, ToggleGroup>("ToggleGroup", HasToggleGroup,
                                                [](Toggle& c, ToggleGroup& g) { c.SetGroup(&g); })},
    };
    return t;
}

const FieldTable<ToggleGroup>& ToggleGroupFields() {
    static const FieldTable<ToggleGroup> t = {
        {"allowSwitchOff", Field<ToggleGroup>(&ToggleGroup::allowSwitchOff, ReadBool)},
    };
    return t;
}

// value is set without notifying, so building a layout does not run value listeners. fillRect and
// handleRect are links and are still unset at that moment.
const FieldTable<Slider>& SliderFields() {
    static const FieldTable<Slider> t = {
        {"interactable", Field<Slider>(&Slider::interactable, ReadBool)},
        {"direction", Field<Slider>(&Slider::direction, EnumReader<Slider::Direction>({
                                                            {"LeftToRight", Slider::Direction::LeftToRight},
                                                            {"RightToLeft", Slider::Direction::RightToLeft},
                                                            {"BottomToTop", Slider::Direction::BottomToTop},
                                                            {"TopToBottom", Slider::Direction::TopToBottom},
                                                        }))},
        {"minValue", Field<Slider>(&Slider::minValue, ReadFloat)},
        {"maxValue", Field<Slider>(&Slider::maxValue, ReadFloat)},
        {"wholeNumbers", Field<Slider>(&Slider::wholeNumbers, ReadBool)},
        // Clamped to the range when read, so the order of the keys does not matter.
        {"value",
         CallField<Slider, float>([](Slider& c, const float& v) { c.SetValueWithoutNotify(v); }, ReadFloat)},
        {"fillRect", RefField<Slider, RectTransform>("RectTransform", AnyObject,
                                                     [](Slider& c, RectTransform& r) { c.fillRect = &r; })},
        {"handleRect",
         RefField<Slider, RectTransform>("RectTransform", AnyObject,
                                         [](Slider& c, RectTransform& r) { c.handleRect = &r; })},
    };
    return t;
}

// Setters run in key order, so characterLimit is in place before text is set. A limit of 0 is
// accepted and -1 is refused. textComponent and placeholder are links and follow after the tree is
// built.
const FieldTable<InputField>& InputFieldFields() {
    static const FieldTable<InputField> t = {
        {"interactable", Field<InputField>(&InputField::interactable, ReadBool)},
        {"characterLimit", Field<InputField>(&InputField::characterLimit, ReadIntAtLeast<0>)},
        {"text", CallField<InputField, std::string>(
                     [](InputField& c, const std::string& v) { c.SetTextWithoutNotify(v); }, ReadString)},
        {"textComponent",
         RefField<InputField, Text>("Text", HasText, [](InputField& c, Text& x) { c.textComponent = &x; })},
        {"placeholder", RefField<InputField, Graphic>("graphic", HasGraphic,
                                                      [](InputField& c, Graphic& g) { c.placeholder = &g; })},
    };
    return t;
}

// ReadFloat sets no lower bound, so a negative size reaches the component as written.
const FieldTable<LayoutElement>& LayoutElementFields() {
    static const FieldTable<LayoutElement> t = {
        {"ignoreLayout", Field<LayoutElement>(&LayoutElement::ignoreLayout, ReadBool)},
        {"minWidth", Field<LayoutElement>(&LayoutElement::minWidth, ReadFloat)},
        {"minHeight", Field<LayoutElement>(&LayoutElement::minHeight, ReadFloat)},
        {"preferredWidth", Field<LayoutElement>(&LayoutElement::preferredWidth, ReadFloat)},
        {"preferredHeight", Field<LayoutElement>(&LayoutElement::preferredHeight, ReadFloat)},
        {"flexibleWidth", Field<LayoutElement>(&LayoutElement::flexibleWidth, ReadFloat)},
        {"flexibleHeight", Field<LayoutElement>(&LayoutElement::flexibleHeight, ReadFloat)},
    };
    return t;
}

// The counterpart of AddGraphicFields for the members that all layout groups inherit from
// LayoutGroup.
template <class T>
void AddLayoutGroupFields(FieldTable<T>& t) {
    t.emplace("padding", Field<T>(&LayoutGroup::padding, ReadRectOffset));
    t.emplace("childAlignment", Field<T>(&LayoutGroup::childAlignment, TextAnchorReader()));
}

// Rows and columns share their fields through a common base class, but the setters need the
// concrete type, so each T gets a static table of its own.
template <class T>
const FieldTable<T>& RowOrColumnFields() {
    static const FieldTable<T> t = [] {
        using G = HorizontalOrVerticalLayoutGroup;
        FieldTable<T> f = {
            {"spacing", Field<T>(&G::spacing, ReadFloat)},
            {"childForceExpandWidth", Field<T>(&G::childForceExpandWidth, ReadBool)},
            {"childForceExpandHeight", Field<T>(&G::childForceExpandHeight, ReadBool)},
            {"childControlWidth", Field<T>(&G::childControlWidth, ReadBool)},
            {"childControlHeight", Field<T>(&G::childControlHeight, ReadBool)},
            {"reverseArrangement", Field<T>(&G::reverseArrangement, ReadBool)},
        };
        AddLayoutGroupFields(f);
        return f;
    }();
    return t;
}

// constraintCount must be at least 1, whichever constraint is chosen. cellSize and spacing are
// pairs here, unlike the single spacing number of rows and columns.
const FieldTable<GridLayoutGroup>& GridLayoutGroupFields() {
    static const FieldTable<GridLayoutGroup> t = [] {
        using G = GridLayoutGroup;
        FieldTable<G> f = {
            {"startCorner", Field<G>(&G::startCorner, EnumReader<G::Corner>({
                                                          {"UpperLeft", G::Corner::UpperLeft},
                                                          {"UpperRight", G::Corner::UpperRight},
                                                          {"LowerLeft", G::Corner::LowerLeft},
                                                          {"LowerRight", G::Corner::LowerRight},
                                                      }))},
            {"startAxis", Field<G>(&G::startAxis, EnumReader<G::Axis>({
                                                      {"Horizontal", G::Axis::Horizontal},
                                                      {"Vertical", G::Axis::Vertical},
                                                  }))},
            {"cellSize", Field<G>(&G::cellSize, ReadVector2)},
            {"spacing", Field<G>(&G::spacing, ReadVector2)},
            {"constraint", Field<G>(&G::constraint, EnumReader<G::Constraint>({
                                                        {"Flexible", G::Constraint::Flexible},
                                                        {"FixedColumnCount", G::Constraint::FixedColumnCount},
                                                        {"FixedRowCount", G::Constraint::FixedRowCount},
                                                    }))},
            {"constraintCount", Field<G>(&G::constraintCount, ReadIntAtLeast<1>)},
        };
        AddLayoutGroupFields(f);
        return f;
    }();
    return t;
}

const FieldTable<ContentSizeFitter>& ContentSizeFitterFields() {
    using F = ContentSizeFitter;
    // Declared before the table because the table's initializer copies it into both fields.
    static const auto fit = EnumReader<F::FitMode>({
        {"Unconstrained", F::FitMode::Unconstrained},
        {"MinSize", F::FitMode::MinSize},
        {"PreferredSize", F::FitMode::PreferredSize},
    });
    static const FieldTable<F> t = {
        {"horizontalFit", Field<F>(&F::horizontalFit, fit)},
        {"verticalFit", Field<F>(&F::verticalFit, fit)},
    };
    return t;
}

const FieldTable<RectMask2D>& RectMask2DFields() {
    static const FieldTable<RectMask2D> t = {
        {"padding", Field<RectMask2D>(&RectMask2D::padding, ReadRectOffset)},
    };
    return t;
}

// content and viewport accept any object of the layout, since each one has a RectTransform. The
// path is relative to the object carrying the ScrollRect, so its own child is named simply
// "Content".
const FieldTable<ScrollRect>& ScrollRectFields() {
    using S = ScrollRect;
    static const FieldTable<S> t = {
        {"content", RefField<S, RectTransform>("RectTransform", AnyObject,
                                               [](S& c, RectTransform& r) { c.content = &r; })},
        {"viewport", RefField<S, RectTransform>("RectTransform", AnyObject,
                                                [](S& c, RectTransform& r) { c.viewport = &r; })},
        {"horizontal", Field<S>(&S::horizontal, ReadBool)},
        {"vertical", Field<S>(&S::vertical, ReadBool)},
        {"movementType", Field<S>(&S::movementType, EnumReader<S::MovementType>({
                                                        {"Unrestricted", S::MovementType::Unrestricted},
                                                        {"Elastic", S::MovementType::Elastic},
                                                        {"Clamped", S::MovementType::Clamped},
                                                    }))},
        {"elasticity", Field<S>(&S::elasticity, ReadFloat)},
        {"inertia", Field<S>(&S::inertia, ReadBool)},
        {"decelerationRate", Field<S>(&S::decelerationRate, ReadUnitFloat)},
        {"scrollSensitivity", Field<S>(&S::scrollSensitivity, ReadFloat)},
    };
    return t;
}

const FieldTable<ScrollList>& ScrollListFields() {
    using L = ScrollList;
    static const FieldTable<L> t = {
        {"scrollDirection", Field<L>(&L::scrollDirection, EnumReader<L::ScrollDirection>({
                                                              {"Vertical", L::ScrollDirection::Vertical},
                                                              {"Horizontal", L::ScrollDirection::Horizontal},
                                                          }))},
        {"padding", Field<L>(&L::padding, ReadRectOffset)},
        {"spacing", Field<L>(&L::spacing, ReadFloat)},
        {"lookAheadBefore", Field<L>(&L::lookAheadBefore, ReadFloat)},
        {"lookAheadAfter", Field<L>(&L::lookAheadAfter, ReadFloat)},
    };
    return t;
}

using ComponentParser = std::function<std::string(const json&, Context&, BuildStep&)>;

// Erases the component's type: parse hides the typed table behind one common signature, so that
// all kinds fit in one map.
struct KnownComponent {
    ComponentParser parse;
    // Lets ReadComponents refuse a second graphic on the same object.
    bool isGraphic;
};

// Takes the table function, not the table, so a component's table is only created when a layout
// first uses that component.
template <class T>
KnownComponent Known(const FieldTable<T>& (*table)(), bool isGraphic = false) {
    return {
        [table](const json& j, Context& ctx, BuildStep& b) { return ReadComponent<T>(j, ctx, table(), b); },
        isGraphic};
}

// Maps the "type" string of a component to its parser. Supporting another built-in component takes
// a field table and an entry here. These names win over extraComponents, so a caller cannot
// replace a built-in type.
const std::map<std::string, KnownComponent, std::less<>>& KnownComponents() {
    static const std::map<std::string, KnownComponent, std::less<>> m = {
        {"RectTransform", Known<RectTransform>(RectTransformFields)},
        {"Canvas", Known<Canvas>(CanvasFields)},
        {"CanvasScaler", Known<CanvasScaler>(CanvasScalerFields)},
        {"CanvasGroup", Known<CanvasGroup>(CanvasGroupFields)},
        {"Image", Known<Image>(ImageFields, true)},
        {"RawImage", Known<RawImage>(RawImageFields, true)},
        {"Text", Known<Text>(TextFields, true)},
        {"Button", Known<Button>(ButtonFields)},
        {"EventTrigger", Known<EventTrigger>(EventTriggerFields)},
        {"Toggle", Known<Toggle>(ToggleFields)},
        {"ToggleGroup", Known<ToggleGroup>(ToggleGroupFields)},
        {"Slider", Known<Slider>(SliderFields)},
        {"InputField", Known<InputField>(InputFieldFields)},
        {"LayoutElement", Known<LayoutElement>(LayoutElementFields)},
        {"HorizontalLayoutGroup", Known<HorizontalLayoutGroup>(RowOrColumnFields<HorizontalLayoutGroup>)},
        {"VerticalLayoutGroup", Known<VerticalLayoutGroup>(RowOrColumnFields<VerticalLayoutGroup>)},
        {"GridLayoutGroup", Known<GridLayoutGroup>(GridLayoutGroupFields)},
        {"ContentSizeFitter", Known<ContentSizeFitter>(ContentSizeFitterFields)},
        {"RectMask2D", Known<RectMask2D>(RectMask2DFields)},
        {"ScrollRect", Known<ScrollRect>(ScrollRectFields)},
        {"ScrollList", Known<ScrollList>(ScrollListFields)},
    };
    return m;
}

bool IsKnownType(std::string_view name) {
    const auto& known = KnownComponents();
    return known.find(name) != known.end();
}

// ---- Objects -----------------------------------------------------------------------

struct Node {
    // Never empty after a successful read; also the step by which link paths find this object.
    std::string name;
    bool active = true;
    std::string layer;  // empty: stay on layer 0
    // Separate from the value, so that a layout that gives no scale leaves the object's transform
    // alone.
    bool hasScale = false;
    Vector3 scale = Vector3::One();
    bool hasPosition = false;
    Vector3 position;
    // Kept apart from components so that it can run before them.
    BuildStep rectTransform;  // always present: every layout object is a UI object
    // Run in the order the layout lists them.
    std::vector<BuildStep> components;
    // Lets ResolveLink check a target without building anything.
    Types types;  // the component types listed
    // Order matters: links address children by their index here and again in the built tree.
    std::vector<Node> children;
};

std::string ReadVector3(const json& v, Context& ctx, Vector3& inOut) {
    // Starting from the current value lets a list of two keep z: a scale of [2, 2] on the default
    // of one gives (2, 2, 1).
    float f[3] = {inOut.x, inOut.y, inOut.z};
    if (std::string e = ReadFloats(v, ctx, f, 2, 3); !e.empty()) return e;
    inOut = {f[0], f[1], f[2]};
    return {};
}

std::string ReadObject(const json& j, Context& ctx, int depth, const std::string& parentPath, Node& out);

// Reads the component list of one object into build steps and notes the type names for the link
// checks. An error leaves out partly filled, which is harmless because the whole load is then
// given up.
std::string ReadComponents(const json& list, Context& ctx, Node& out) {
    if (!list.is_array()) return "'components' must be a list";
    std::set<std::string, std::less<>> seen;
    bool haveGraphic = false;
    for (const json& c : list) {
        if (!c.is_object()) return "each component must be a JSON object";
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) return "a component has no \"type\" string";
        const std::string& name = type->get_ref<const std::string&>();
        // Needed because build steps reuse a component that is already there: a second entry of
        // the same type would overwrite the first one's fields.
        if (!seen.insert(name).second) return "component " + name + " listed twice";
        out.types.insert(name);
        // Must be set before parsing, since links quote it in their messages.
        ctx.component = name;
        BuildStep step;
        std::string error;
        const auto& known = KnownComponents();
        if (auto k = known.find(name); k != known.end()) {
            if (k->second.isGraphic) {
                if (haveGraphic) return "more than one graphic (Image, RawImage, Text) on one object";
                haveGraphic = true;
            }
            error = k->second.parse(c, ctx, step);
        } else if (auto x = ctx.options.extraComponents.find(name); x != ctx.options.extraComponents.end()) {
            // The caller's reader gets a copy without "type", so it sees only the component's own
            // fields and need not skip that key.
            json fields = c;
            fields.erase("type");
            error = x->second(fields, step);
            // An empty step would throw when Build calls it, so a reader that reports no error but
            // gives no step is stopped at load.
            if (error.empty() && !step) error = "its reader gave no build step";
        } else {
            return "unknown component type '" + name + "'";
        }
        if (!error.empty()) return name + ": " + error;
        // Taken out of the list so that Build can run it first, wherever the layout placed it.
        if (name == "RectTransform")
            out.rectTransform = std::move(step);
        else
            out.components.push_back(std::move(step));
    }
    return {};
}

std::string ReadObject(const json& j, Context& ctx, int depth, const std::string& parentPath, Node& out) {
    // The object's name is not known yet, so early errors show it as '?' below its parent.
    const std::string where = parentPath.empty() ? "root object" : parentPath + "/?";
    if (!j.is_object()) return where + ": an object must be a JSON object";
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return where + ": an object needs a non-empty \"name\" string";
    out.name = name->get<std::string>();
    const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    // The root is read at depth 1, so the limit counts the root as a level. Checking before the
    // children are visited also bounds the recursion.
    if (depth > UiLayoutLoader::kMaxObjectDepth)
        return path + ": objects nested deeper than " + std::to_string(UiLayoutLoader::kMaxObjectDepth) +
               " levels";
    // Set before any field is read, for the messages and links made along the way.
    ctx.objectPath = path;

    // Keys arrive sorted, so "children" is handled before "components", whatever order the file
    // uses.
    for (auto& [key, value] : j.items()) {
        std::string e;
        if (key == "name") continue;
        if (key == "active") {
            e = ReadBool(value, ctx, out.active);
        } else if (key == "layer") {
            e = ReadString(value, ctx, out.layer);
        } else if (key == "scale") {
            out.hasScale = true;
            e = ReadVector3(value, ctx, out.scale);
        } else if (key == "position") {
            out.hasPosition = true;
            e = ReadVector3(value, ctx, out.position);
        } else if (key == "components") {
            e = ReadComponents(value, ctx, out);
        } else if (key == "children") {
            if (!value.is_array()) {
                e = "'children' must be a list";
            } else {
                // The number of children is known, so the nodes are not moved while the list
                // grows.
                out.children.reserve(value.size());
                for (const json& child : value) {
                    // The size before the new node is added is that node's index: the first child
                    // gets 0, the second 1.
                    ctx.indexPath.push_back(static_cast<int>(out.children.size()));
                    out.children.emplace_back();
                    if (std::string ce = ReadObject(child, ctx, depth + 1, path, out.children.back());
                        !ce.empty())
                        return ce;
                    ctx.indexPath.pop_back();
                }
                // The children changed objectPath to their own. This object's components are read
                // after them, and without the reset their messages would name the last child.
                ctx.objectPath = path;
            }
        } else {
            e = "unknown key '" + key + "'";
        }
        // Component errors already name the component, so they get only the object path. Others
        // also get the key, as in "Menu/Play: 'scale': expected a list of 2 to 3 numbers".
        if (!e.empty()) return path + ": " + (key == "components" ? e : "'" + key + "': " + e);
    }
    // An object that lists no RectTransform still gets one, which is what AnyObject and the links
    // to RectTransform rely on.
    if (!out.rectTransform)
        out.rectTransform = [](GameObject& o) {
            if (o.GetComponent<RectTransform>() == nullptr) o.AddComponent<RectTransform>();
        };
    return {};
}

// Applies one node to an existing object, then creates and builds its children depth first. The
// root's name is not set here; it is handed over as the prefab's name. Links are not touched, as
// their targets may not exist yet.
void Build(const Node& node, GameObject& object) {
    // Inactive first, before any component exists, so nothing wakes on the way.
    if (!node.active) object.SetActive(false);
    if (!node.layer.empty()) {
        // Layer names are looked up at build time, so an unknown one cannot fail the load; it only
        // warns, and the object keeps its layer.
        int layer = Layers::NameToLayer(node.layer);
        if (layer < 0)
            Log(LogLevel::Warning, "UI layout: object '" + object.GetName() + "' asks for unknown layer '" +
                                       node.layer + "'; it stays on layer " +
                                       Layers::LayerToName(object.GetLayer()));
        else
            object.SetLayer(layer);
    }
    if (node.hasScale) object.GetTransform().SetLocalScale(node.scale);
    if (node.hasPosition) object.GetTransform().SetLocalPosition(node.position);
    // Runs before the other steps, so those components find the RectTransform already set up.
    node.rectTransform(object);
    for (const BuildStep& step : node.components) step(object);
    // Children are created in node order, because ObjectAt later finds them by the same indices. A
    // build step that added child objects of its own would shift those indices.
    for (const Node& child : node.children) {
        GameObject* c = object.GetScene().CreateGameObject(child.name, &object.GetTransform());
        Build(child, *c);
    }
}

// Finds the object a link names and checks it carries what the field needs.
std::string ResolveLink(const Node& root, PendingLink& link) {
    // The starting point is the root for a leading '/' and otherwise the owner. The path cannot be
    // empty here, as RefField refuses that. As an example, owner {0, 1} with "../Mark" goes up to
    // {0}, finds Mark as child 2 there, and ends as {0, 2}.
    std::vector<int> at = link.path[0] == '/' ? std::vector<int>{} : link.owner;
    // The nodes along the way, root first, so chain is always one longer than at and its last
    // entry is the current node. The pointers hold because the tree no longer changes.
    std::vector<const Node*> chain{&root};
    for (int i : at) chain.push_back(&chain.back()->children[static_cast<size_t>(i)]);
    std::string_view rest(link.path);
    // After this a bare "/" leaves nothing to walk, so it names the root.
    if (rest.front() == '/') rest.remove_prefix(1);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // A trailing slash is accepted, since nothing remains after it. A doubled slash gives an
        // empty part, which matches no child because names are never empty.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part == ".") continue;
        if (part == "..") {
            // at is empty only at the root, so this also keeps chain from losing its first entry.
            if (at.empty()) return link.where + ": '" + link.path + "' goes above the layout's root";
            at.pop_back();
            chain.pop_back();
            continue;
        }
        const Node& node = *chain.back();
        int found = -1;
        // Among children of the same name the first one is taken.
        for (size_t c = 0; c < node.children.size() && found < 0; ++c)
            if (node.children[c].name == part) found = static_cast<int>(c);
        if (found < 0)
            return link.where + ": no object '" + link.path + "' (no child '" + std::string(part) + "')";
        at.push_back(found);
        chain.push_back(&node.children[static_cast<size_t>(found)]);
    }
    // The check uses the listed types only, so a wrong target fails the load instead of surfacing
    // at each build.
    if (!link.accepts(chain.back()->types)) return link.where + ": '" + link.path + "' has no " + link.kind;
    link.target = std::move(at);
    return {};
}

// Follows the indices that ResolveLink worked out, now in the built tree. It needs the built
// children to be in the same order as the nodes.
GameObject& ObjectAt(GameObject& root, const std::vector<int>& path) {
    GameObject* o = &root;
    for (int i : path) o = &o->GetTransform().GetChild(i)->GetGameObject();
    return *o;
}

// Nesting of the raw text, counted before parsing so a hostile file costs no memory.
bool NestsDeeperThan(std::string_view text, int cap) {
    // A single pass that tracks strings, so brackets inside quoted text are not counted. After a
    // backslash one character is skipped, so \" does not end the string.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Stops at the first bracket beyond the cap: with a cap of 2, "[[[" returns at the
            // third.
            if (++depth > cap) return true;
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take the count below zero. The parser rejects such text
            // at that same bracket, so a count that is too low afterwards has no effect.
            --depth;
        }
    }
    return false;
}

// Takes the result by value and returns it, so warnings gathered before the error still reach the
// caller. The prefab is cleared so that a failed load offers nothing to build.
UiLayoutLoader::Result Failed(UiLayoutLoader::Result result, std::string error) {
    Log(LogLevel::Error, "UI layout not loaded: " + error);
    result.error = std::move(error);
    result.prefab = {};
    return result;
}

}  // namespace

UiLayoutLoader::Result UiLayoutLoader::LoadFromText(std::string_view text, const Options& options,
                                                    std::string_view sourceName) {
    Result result;
    const std::string source(sourceName);
    // Has to come before the parse, which is the work it is meant to limit.
    if (NestsDeeperThan(text, kMaxJsonDepth))
        return Failed(std::move(result),
                      source + ": JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return Failed(std::move(result), source + ": broken JSON: " + e.what());
    }
    // Shared, because the build function stored in the prefab keeps the tree alive after this call
    // returns.
    auto root = std::make_shared<Node>();
    Context ctx{options, result.warnings, source, {}, {}, {}, {}, {}};
    std::string error;
    // Readers report problems as text, but a JSON access with the wrong type throws, for example
    // in a reader supplied by the caller. Such an exception becomes an ordinary load error here.
    try {
        error = ReadObject(doc, ctx, 1, {}, *root);
    } catch (const json::exception& e) {
        error = std::string("unreadable value: ") + e.what();
    }
    // Runs only after the whole tree has been read, as a link may name an object that comes later.
    // It stops at the first link that fails.
    for (size_t i = 0; error.empty() && i < ctx.links.size(); ++i) error = ResolveLink(*root, ctx.links[i]);
    if (!error.empty()) return Failed(std::move(result), source + ": " + error);
    // Warnings are logged only for a layout that loaded. After a failure they remain in the
    // result, and the log shows just the error.
    for (const std::string& w : result.warnings) Log(LogLevel::Warning, "UI layout: " + w);

    result.prefab.name = root->name;
    // Moved out of the context and made const, so every build reads the same resolved list.
    auto links = std::make_shared<const std::vector<PendingLink>>(std::move(ctx.links));
    // The closure shares ownership of the nodes and links, and neither changes during a build, so
    // it can be copied and run repeatedly. The object passed in becomes the layout's root, and it
    // must start without children so that the link indices fit.
    result.prefab.build = [root = std::shared_ptr<const Node>(root), links](GameObject& object) {
        Build(*root, object);
        // References last: every object they may name exists now.
        for (const PendingLink& link : *links)
            link.apply(ObjectAt(object, link.owner), ObjectAt(object, link.target));
    };
    return result;
}

// Reads the whole file into memory and passes it on, with the path as the source name in messages.
// An empty file gets as far as the parser and is reported as broken JSON.
UiLayoutLoader::Result UiLayoutLoader::LoadFromFile(const std::string& path, const Options& options) {
    // Binary mode keeps the size found below equal to the bytes read; with newline translation the
    // read could come up short and fail.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed({}, path + ": cannot open the file");
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which must be caught before the conversion to unsigned below
    // makes it a huge number.
    if (size < 0) return Failed({}, path + ": cannot read the file");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(size) > kMaxFileBytes)
        return Failed({}, path + ": file larger than " + std::to_string(kMaxFileBytes) + " bytes");
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size)) return Failed({}, path + ": cannot read the file");
    return LoadFromText(text, options, path);
}

}  // namespace engine
