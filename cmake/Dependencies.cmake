find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)

# Debian's Bullet config file carries relative paths and no target: wrap the module's variables.
find_package(Bullet MODULE REQUIRED)
add_library(rollway_bullet INTERFACE)
target_include_directories(rollway_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(rollway_bullet INTERFACE ${BULLET_LIBRARIES})

if(ROLLWAY_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROLLWAY_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
