/*
 * Turns an address plus a list of suffixes into one canonical path below the root. Find checks the
 * address text, resolves the root, then hands each address and suffix to Resolve, which checks the
 * text again, follows links and compares the real path with the root. FindBeside feeds the same
 * Resolve with a path built from another file's folder, and ReadText adds the reading to Find.
 * Failures travel in the result's error and missing fields.
 */
#include "engine/assets/AssetLocator.h"

#include <filesystem>
#include <system_error>

#include "engine/host/FileSystem.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so with root /g/assets the path /g/assets2/a differs at the
// second name, where a plain string prefix test would accept it. Both paths must be canonical, as
// ".." or a link would defeat the comparison.
bool IsInside(const fs::path& canonicalRoot, const fs::path& canonicalPath) {
    auto r = canonicalRoot.begin();
    auto p = canonicalPath.begin();
    for (; r != canonicalRoot.end(); ++r, ++p) {
        if (p == canonicalPath.end() || *r != *p) return false;
    }
    return p != canonicalPath.end();  // strictly below the root
}

}  // namespace

AssetLocator::AssetLocator(std::string root, std::string address, std::string rootLabel)
    : m_Root(std::move(root)), m_Address(std::move(address)), m_RootLabel(std::move(rootLabel)) {}

std::string AssetLocator::GetName() const {
    const size_t slash = m_Address.rfind('/');
    return slash == std::string::npos ? m_Address : m_Address.substr(slash + 1);
}

bool AssetLocator::IsSafeRelativePath(std::string_view path, std::string* reason) {
    auto refuse = [reason](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    if (path.empty()) return refuse("the address is empty");
    if (path.find('\0') != std::string_view::npos) return refuse("the address holds a NUL character");
    if (path.front() == '/') return refuse("absolute paths are not addresses");
    if (path.find('\\') != std::string_view::npos) return refuse("back-slashes are not allowed in addresses");
    size_t start = 0;
    // The bound is <= so that the last segment is seen too: "a/.." gives "a" at 0, then ".." at 2,
    // and start becomes 5, past the size of 4. Only a whole segment counts, so "a..b" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return refuse("'..' may not appear in an address");
        start = end + 1;
    }
    return true;
}

// An empty return means failure with error set; callers test for that before they join anything to
// the root.
std::string AssetLocator::CanonicalRoot(std::string& error) const {
    std::error_code ec;
    fs::path root = fs::canonical(m_Root, ec);
    if (ec || !fs::is_directory(root, ec)) {
        error = "the " + m_RootLabel + " '" + m_Root + "' does not exist";
        return {};
    }
    return root.string();
}

LocatedFile AssetLocator::Resolve(const std::string& canonicalRoot, const std::string& relative) const {
    LocatedFile out;
    std::string reason;
    if (!IsSafeRelativePath(relative, &reason)) {
        out.error = "refusing '" + relative + "': " + reason;
        return out;
    }
    const fs::path candidate = fs::path(canonicalRoot) / relative;
    std::error_code ec;
    if (!fs::exists(candidate, ec)) {
        out.missing = true;
        return out;
    }
    // Resolving links first makes the next test judge the file's real location, since a link
    // inside the root may point elsewhere.
    const fs::path real = fs::canonical(candidate, ec);
    if (ec) {
        out.error = "cannot resolve '" + relative + "': " + ec.message();
        return out;
    }
    if (!IsInside(fs::path(canonicalRoot), real)) {
        out.error = "refusing '" + relative + "': it leads outside the " + m_RootLabel;
        return out;
    }
    if (!fs::is_regular_file(real, ec)) {
        out.missing = true;  // a folder of that name is not the asset
        return out;
    }
    out.path = real.string();
    return out;
}

LocatedFile AssetLocator::Find(std::initializer_list<std::string_view> suffixes) const {
    LocatedFile out;
    std::string reason;
    // The bare address is checked before suffixes are added because a suffix can hide a fault: an
    // empty address would become ".png", and ".." would become "...png", which both pass the
    // segment test.
    if (!IsSafeRelativePath(m_Address, &reason)) {
        out.error = "refusing address '" + m_Address + "': " + reason;
        return out;
    }
    const std::string root = CanonicalRoot(out.error);
    if (root.empty()) return out;
    std::string tried;
    for (std::string_view suffix : suffixes) {
        const std::string relative = m_Address + std::string(suffix);
        LocatedFile found = Resolve(root, relative);
        // Only a missing file lets the next suffix be tried; a refusal or resolving error ends the
        // search, so its reason reaches the caller.
        if (found || !found.missing) return found;
        if (!tried.empty()) tried += ", ";
        tried += relative;
    }
    out.missing = true;
    out.error = "no file for address '" + m_Address + "' in the " + m_RootLabel + " (tried " + tried + ")";
    return out;
}

LocatedFile AssetLocator::FindBeside(const std::string& file, std::string_view relative) const {
    LocatedFile out;
    const std::string root = CanonicalRoot(out.error);
    if (root.empty()) return out;
    std::string reason;
    if (!IsSafeRelativePath(relative, &reason)) {
        out.error = "refusing '" + std::string(relative) + "' named by " + file + ": " + reason;
        return out;
    }
    // The file must be a canonical path such as Find returns. With root /g/assets,
    // /g/assets/ui/a.json gives folder "ui" and "b.png" becomes "ui/b.png"; a file directly in the
    // root gives ".", which is dropped.
    const fs::path folder = fs::path(file).parent_path().lexically_relative(root);
    const std::string rel =
        (folder.empty() || folder == "." ? fs::path(relative) : folder / relative).string();
    out = Resolve(root, rel);
    if (!out && out.missing) out.error = "no file '" + std::string(relative) + "' beside " + file;
    return out;
}

LocatedText AssetLocator::ReadText(std::initializer_list<std::string_view> suffixes, size_t maxBytes) const {
    LocatedText out;
    LocatedFile found = Find(suffixes);
    if (!found) {
        out.error = found.error;
        out.missing = found.missing;
        return out;
    }
    out.path = found.path;
    FileReadResult read = FileSystem::ReadWholeFile(found.path, maxBytes);
    if (!read) {
        out.error = read.error;
        return out;
    }
    out.text = std::move(*read.content);
    out.ok = true;
    return out;
}

}  // namespace engine
