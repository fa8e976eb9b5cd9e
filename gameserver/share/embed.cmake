# Writes the share page (IN) as a C++ string constant into the header OUT.
file(READ ${IN} page)
set(delimiter "zoro_page")
string(FIND "${page}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw-string delimiter")
endif()
file(WRITE ${OUT} "#pragma once\n// Generated from gameserver/share/index.html.\nnamespace gameserver {\ninline constexpr const char* kSharePage = R\"${delimiter}(${page})${delimiter}\";\n}\n")
