# Writes the build's identity: a hash of every source and asset file of the game and of the
# compiler and flags that build it. Two builds that can play a run differently differ in it,
# which is what a replay checks before it plays.
#   cmake -DSOURCE_DIR=... -DOUT=... -DCONFIG="..." -P BuildId.cmake
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/* ${SOURCE_DIR}/assets/*)
list(SORT files)
set(all "${CONFIG}\n")
foreach(f ${files})
  file(SHA256 ${SOURCE_DIR}/${f} h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING ${id} 0 16 id)
set(text "#include \"platform/BuildId.h\"\n\nconst char* BuildIdentity() {\n    return \"${id}\";\n}\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
