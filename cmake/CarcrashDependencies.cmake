# The outside libraries that the installed carcrash libraries link, found in one way by this
# build and by the package config of an installed carcrash. A library that one of them comes to
# link is added here. Sets carcrash_missing_dependencies to what was not found (empty when all
# were), and defines PkgConfig::STB, PkgConfig::LIBYAML, PkgConfig::BULLET and
# TinyGLTF::TinyGLTF.
set(carcrash_missing_dependencies "")
find_package(TinyGLTF QUIET)
if(NOT TinyGLTF_FOUND)
  list(APPEND carcrash_missing_dependencies tinygltf)
endif()
find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  list(APPEND carcrash_missing_dependencies pkg-config)
else()
  pkg_check_modules(STB QUIET IMPORTED_TARGET stb)
  pkg_check_modules(LIBYAML QUIET IMPORTED_TARGET yaml-0.1)
  pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
  if(NOT STB_FOUND)
    list(APPEND carcrash_missing_dependencies stb)
  endif()
  if(NOT BULLET_FOUND)
    list(APPEND carcrash_missing_dependencies bullet)
  endif()
  if(NOT LIBYAML_FOUND)
    list(APPEND carcrash_missing_dependencies yaml-0.1)
  endif()
endif()
