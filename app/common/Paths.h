// Where the packaged assets and the built-in content are: beside the executable
// (EXE_DIR/../share/quorrand), so a build runs from any working folder.
#pragma once

#include <string>

namespace app {

std::string ExecutableDir();
std::string DefaultShareDir();
std::string DefaultAssetsDir();
std::string DefaultContentDir();
// $XDG_DATA_HOME/quorrand, else $HOME/.local/share/quorrand, else ./quorrand-data.
std::string DefaultDataDir();
// The player's song library inside a data folder.
std::string LibraryDir(const std::string& dataDir);

}  // namespace app
