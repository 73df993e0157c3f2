# Physics must give the same results to the bit for one binary, in one process and across
# processes, so that replays stay byte-identical. Bullet's results change with the compiler's
# freedom over floating point: fused multiply-adds alone change them. So every target is built
# without contraction, and the options that give the compiler that freedom are refused. Any
# build of carcrash (the native one, the web one) includes this file before its targets.
add_compile_options(-ffp-contract=off)
foreach(flags_var CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO
                  CMAKE_CXX_FLAGS_DEBUG)
  if("${${flags_var}}" MATCHES "-ffast-math|-Ofast|-march=native|-ffp-contract=fast|-funsafe-math")
    message(FATAL_ERROR "${flags_var} (${${flags_var}}) would make physics differ from build to "
                        "build and machine to machine; carcrash does not build with it")
  endif()
endforeach()
