// Maps an address to a file inside one root folder (the assets folder or its Resources
// folder), refusing every way out of it: "..", absolute paths and symlinks that lead
// outside. Loaders, built-in and registered, find their files only through it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LocatedFile {
    std::string path;      // canonical path of the file, when found
    std::string error;     // why not, otherwise
    bool missing = false;  // nothing there (as opposed to refused or unreadable)

    explicit operator bool() const { return !path.empty(); }
};

struct LocatedText {
    std::string path;
    std::string text;
    std::string error;
    bool missing = false;
    bool ok = false;

    explicit operator bool() const { return ok; }
};

class AssetLocator {
public:
    // root: the folder the address lives in; rootLabel names it in error texts.
    AssetLocator(std::string root, std::string address, std::string rootLabel = "assets folder");

    const std::string& GetAddress() const { return m_Address; }
    // The address's last segment ("Audio/3" -> "3"), the name loaded objects carry.
    std::string GetName() const;

    // The first existing regular file among <address><suffix>, in the order given
    // (an empty suffix is the address itself).
    LocatedFile Find(std::initializer_list<std::string_view> suffixes) const;
    // A file named relative to another file inside the root (an atlas naming its picture).
    LocatedFile FindBeside(const std::string& file, std::string_view relative) const;
    // Find, then read the whole file, refusing files larger than maxBytes.
    LocatedText ReadText(std::initializer_list<std::string_view> suffixes, size_t maxBytes) const;

    // A relative path that names no parent folder and no absolute location.
    static bool IsSafeRelativePath(std::string_view path, std::string* reason = nullptr);

private:
    // Checks a candidate path (root-relative) and resolves it inside the root.
    LocatedFile Resolve(const std::string& canonicalRoot, const std::string& relative) const;
    std::string CanonicalRoot(std::string& error) const;

    std::string m_Root;
    std::string m_Address;
    std::string m_RootLabel;
};

}  // namespace engine
