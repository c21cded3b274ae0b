add_executable(TormandPRO ${CMAKE_CURRENT_SOURCE_DIR}/main_tormandpro.cpp)
target_compile_options(TormandPRO PRIVATE ${TP_WARNINGS})
# The parts the reading window reaches through its menus come with tp_menus.
target_link_libraries(TormandPRO PRIVATE tp_reading tp_mail_empfang tp_mail_senden tp_mail_leser tp_options tp_clipboard
                      tp_menus tp_startup tp_speech tp_agent tp_agent_desktop tp_common tp_settingsstore Qt6::Widgets)
