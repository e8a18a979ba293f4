/*
 * Interns names in one process-wide table under a mutex: an id is the name's index in the deque,
 * which GetName reads back.
 */
#include "engine/render/ShaderProperty.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
struct Table {
    std::mutex mutex;
    std::deque<std::string> names;  // a deque never moves its elements, so the views stay valid
    // The keys view strings held in names, so those must not be removed or edited.
    std::unordered_map<std::string_view, int> ids;
};

Table& GetTable() {
    static Table table;
    return table;
}
}  // namespace

int ShaderProperty::ToId(std::string_view name) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    // Stored first because the key must view this copy, not the caller's buffer, which may not
    // last.
    t.names.emplace_back(name);
    t.ids.emplace(std::string_view(t.names.back()), id);
    return id;
}

const std::string& ShaderProperty::GetName(int id) {
    static const std::string kNone;
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return kNone;
    return t.names[static_cast<size_t>(id)];
}

}  // namespace engine
