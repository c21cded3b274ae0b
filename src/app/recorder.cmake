add_executable(TormandPRO-Recorder ${CMAKE_CURRENT_SOURCE_DIR}/main_recorder.cpp)
target_compile_options(TormandPRO-Recorder PRIVATE ${TP_WARNINGS})
target_link_libraries(TormandPRO-Recorder PRIVATE tp_recorder tp_audio tp_common tp_settingsstore Qt6::Widgets)
