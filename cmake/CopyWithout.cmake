# Copies a folder afresh, leaving one of its files or folders out (when one is named).
#   -DFROM=<folder> -DTO=<folder> [-DWITHOUT=<path inside the folder>]
file(REMOVE_RECURSE "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}")
if(NOT DEFINED WITHOUT)
  return()
endif()
if(NOT EXISTS "${TO}/${WITHOUT}")
  message(FATAL_ERROR "${FROM} has no ${WITHOUT} to leave out")
endif()
file(REMOVE_RECURSE "${TO}/${WITHOUT}")
