/*
 * Normalises the folder path once on construction, so joining file names needs just one separator.
 */
#include "engine/host/DataFolder.h"

namespace engine {

DataFolder::DataFolder(std::string path) : m_Path(std::move(path)) {
    while (m_Path.size() > 1 && m_Path.back() == '/') m_Path.pop_back();
}

std::string DataFolder::PathOf(std::string_view fileName) const {
    std::string path = m_Path;
    // The root "/" keeps its slash, so it must not get a second one.
    if (!path.empty() && path.back() != '/') path += '/';
    path += fileName;
    return path;
}

FileResult DataFolder::Ensure() const {
    if (m_Path.empty()) return {false, "no data folder was chosen"};
    return FileSystem::EnsureDirectory(m_Path);
}

}  // namespace engine
