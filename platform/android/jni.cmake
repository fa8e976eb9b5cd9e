# The JNI helper needs the JDK's jni.h; the Java VM itself is provided by whoever loads the
# library (the host application, the desktop host or the test environment).
# Debian's JDK packages install no default-java link: take the JDK of the javac on the path.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(ZORO_JAVAC javac REQUIRED)
  file(REAL_PATH ${ZORO_JAVAC} zoro_javac_real)
  get_filename_component(zoro_jdk_bin ${zoro_javac_real} DIRECTORY)
  get_filename_component(zoro_jdk ${zoro_jdk_bin} DIRECTORY)
  set(JAVA_HOME ${zoro_jdk} CACHE PATH "JDK used for javac, jni.h and libjvm")
endif()
# Only jni.h and libjvm: the headless JDK has no AWT.
find_package(JNI REQUIRED COMPONENTS JVM)
target_include_directories(${ZORO_LIB} SYSTEM PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
find_path(ZORO_UTFCPP_INCLUDE utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
target_include_directories(${ZORO_LIB} SYSTEM PRIVATE ${ZORO_UTFCPP_INCLUDE})
