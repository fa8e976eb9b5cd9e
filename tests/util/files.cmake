zoro_add_test(util_crypt_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/CryptTest.cpp DEPS zoro_util)
find_package(JPEG REQUIRED)
zoro_add_test(util_files_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UtilsFilesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageConverterTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SoundManagerTest.cpp
  DEPS zoro_util zoro_lobby JPEG::JPEG z)
