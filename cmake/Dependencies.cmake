# Every dependency comes from a Debian package (see scripts/setup).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(ZLIB REQUIRED)
# The command line (header-only; included by app/CommandLine.cpp alone) and PNG files (the window's screenshots).
find_package(CLI11 2 CONFIG REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)  # stb_image: heightmaps

# Recast/Detour ship without a CMake package on Debian: find the headers and libraries directly.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()

# Libraries only the engine layer may include; linked privately into brimwald_platform.
add_library(brimwald_thirdparty INTERFACE)
target_include_directories(brimwald_thirdparty SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(brimwald_thirdparty INTERFACE
  PkgConfig::BULLET PkgConfig::STB OpenSSL::Crypto SQLite::SQLite3 ZLIB::ZLIB
  ${RECAST_DetourTileCache_LIBRARY} ${RECAST_DetourCrowd_LIBRARY}
  ${RECAST_Detour_LIBRARY} ${RECAST_Recast_LIBRARY})
