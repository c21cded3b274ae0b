add_executable(TormandPRO ${CMAKE_CURRENT_SOURCE_DIR}/main_tormandpro.cpp)
target_compile_options(TormandPRO PRIVATE ${TP_WARNINGS})
target_link_libraries(TormandPRO PRIVATE tp_reading tp_startup tp_speech tp_agent tp_common tp_settingsstore
                      Qt6::Widgets)
