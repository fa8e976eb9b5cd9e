# The package patcher decompresses the three streams of a bsdiff 4 patch with bzip2.
find_package(BZip2 REQUIRED)
target_link_libraries(${ZORO_LIB} PUBLIC BZip2::BZip2)
