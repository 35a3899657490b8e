# The layer's backend on the Win32 API, with Windows Sockets for the UDP
# component; included by the platform layer when the target is Windows.
target_sources(udplamp_platform PRIVATE
    win32/Win32Accessible.cpp
    win32/Win32Application.cpp
    win32/Win32Edit.cpp
    win32/Win32Form.cpp
    win32/Win32Image.cpp
    win32/Win32Label.cpp
    win32/Win32Resources.cpp
    win32/Win32ScreenMetrics.cpp
    win32/Win32SocketWatcher.cpp
    win32/Win32StatusBar.cpp
    win32/WinsockUdpSocket.cpp
)
target_compile_definitions(udplamp_platform PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0600)
target_link_libraries(udplamp_platform PUBLIC comctl32 ws2_32 gdi32 user32 oleacc ole32 oleaut32 uuid)
