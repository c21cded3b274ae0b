add_executable(TormandPRO ${CMAKE_CURRENT_SOURCE_DIR}/main_tormandpro.cpp)
target_compile_options(TormandPRO PRIVATE ${TP_WARNINGS})
target_link_libraries(TormandPRO PRIVATE tp_reading tp_startup tp_speech tp_agent tp_common tp_settingsstore
                      Qt6::Widgets)
# The parts the reading window reaches through its menus, as far as they are built.
foreach(_tp_teil tp_options tp_clipboard tp_menus)
  if(TARGET ${_tp_teil})
    target_link_libraries(TormandPRO PRIVATE ${_tp_teil})
  endif()
endforeach()
