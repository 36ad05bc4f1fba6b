# Writes OUT, a header that defines QH_PACKBUILDER_SOURCE_KEY: a hash of every source of the pack
# builder under ROOT (path and contents). The builder mixes it into its cache keys and the archive's
# stamp, so a change to its code remakes the pack. OUT is left alone when the key is the same.
#   cmake -DROOT=DIR -DOUT=FILE -P source_key.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
list(SORT sources)
set(text "")
foreach(source ${sources})
  file(SHA256 ${ROOT}/${source} hash)
  string(APPEND text "${source} ${hash}\n")
endforeach()
string(SHA256 key "${text}")
string(SUBSTRING ${key} 0 16 key)
set(header "#pragma once\n#define QH_PACKBUILDER_SOURCE_KEY \"${key}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE ${OUT} "${header}")
