# carcrash::bullet: the Bullet libraries the engine's collision world links, as one target.
# Used by this build and by the package config of an installed carcrash, after Bullet has been
# found (FindBullet sets BULLET_INCLUDE_DIRS and BULLET_LIBRARIES).
if(NOT TARGET carcrash::bullet)
  add_library(carcrash::bullet INTERFACE IMPORTED)
  set_target_properties(carcrash::bullet PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")
endif()
