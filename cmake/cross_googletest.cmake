# GoogleTest from Debian's sources, built for the cross target as one translation unit each for
# the library and its main; its own project would ask for a C compiler that the cross toolchain
# does not name.
set(GTEST_SOURCE_DIR /usr/src/googletest/googletest)
add_library(cross_gtest STATIC ${GTEST_SOURCE_DIR}/src/gtest-all.cc)
target_include_directories(cross_gtest SYSTEM PUBLIC ${GTEST_SOURCE_DIR}/include
                           PRIVATE ${GTEST_SOURCE_DIR})
add_library(GTest::gtest ALIAS cross_gtest)
add_library(cross_gtest_main STATIC ${GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_link_libraries(cross_gtest_main PUBLIC cross_gtest)
add_library(GTest::gtest_main ALIAS cross_gtest_main)
