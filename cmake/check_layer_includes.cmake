# Refuses an include that runs against the layers of src/core.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
#   cmake -DLAYER=store -DALLOWED=store|platform|util [-DFORBID=store/x.h|...] -DFILES=a.cpp|b.h
#         -DSTAMP=out -P check_layer_includes.cmake
# Every quoted include of a core header names its tree ("core/study/x.h"), its
# layer must be one of ALLOWED, and none may name a FORBID header; the core
# includes no Qt and nothing of the app.
set(layers util platform store study progress speech content files net info preferences etymology training tray userfile)
string(REPLACE "|" ";" allowed "${ALLOWED}")
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" forbid "${FORBID}")
set(errors "")
foreach(f ${files})
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"(core/)?(([A-Za-z_]+)/[^\"]*)\"")
      set(header "${CMAKE_MATCH_2}")
      set(folder "${CMAKE_MATCH_3}")
      if(NOT CMAKE_MATCH_1 AND folder IN_LIST layers)
        string(APPEND errors "\n  ${f}: ${line}  (name the tree: \"core/${header}\")")
      elseif(header IN_LIST forbid)
        string(APPEND errors "\n  ${f}: ${line}  (${LAYER} may not include ${header})")
      elseif(folder STREQUAL "app")
        string(APPEND errors "\n  ${f}: ${line}  (the core never includes the app)")
      elseif(folder IN_LIST layers AND NOT folder IN_LIST allowed)
        string(APPEND errors "\n  ${f}: ${line}  (${LAYER} may include only: ${allowed})")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<Q")
      string(APPEND errors "\n  ${f}: ${line}  (no Qt in the core)")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Layer ${LAYER} includes against the layering:${errors}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
