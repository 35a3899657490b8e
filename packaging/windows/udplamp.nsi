; SPDX-License-Identifier: MIT
; udplamp's installer for Windows, built by scripts/package.sh with Debian's
; makensis. It installs for every user of the machine into Program Files, with
; a Start-menu shortcut and an entry in Add/Remove Programs; "/S" installs and
; uninstalls without asking. It installs into a folder of its own: a chosen
; folder that is not udplamp's gets one named udplamp inside it.
;
; makensis -DVERSION=1.0.0 -DFILES=dir -DICON=file.ico -DOUTFILE=setup.exe udplamp.nsi
; where dir holds udplamp.exe, LICENSE, THIRD-PARTY-NOTICES and README-Windows.txt.
; -DSIGN=command signs the uninstaller as makensis writes it, with the
; command given the file's path (scripts/sign-windows.sh).
; -DWIN64 makes a 64-bit installer around a 64-bit build, which the tests use
; on machines that cannot run 32-bit code.

!ifdef WIN64
Target amd64-unicode
!endif
Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "udplamp"
!define PUBLISHER "udplamp developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
; A second install goes where the first one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

; The installer's own file properties.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}. MIT licence."

!ifdef SIGN
; Signed here, before it goes into the installer: the uninstaller the
; installer writes is this file as it is, its signature with it.
!uninstfinalize '"${SIGN}" "%1"' = 0
!endif

!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
; The licence is shown for information: the MIT licence asks nothing of a user.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "udplamp is free software under the MIT licence. THIRD-PARTY-NOTICES, installed beside it, lists the licences of the libraries inside it."
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install udplamp in the following folder. A folder you choose that is not udplamp's gets a folder udplamp of its own inside it, so that nothing already there is changed. Click Install to start the installation."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Windows will neither replace nor delete the exe of a running program, and
; NSIS, told to write it, skips it in a silent run and goes on to report
; success. So a udplamp running from $INSTDIR is closed first; a file that
; cannot be written or removed ends the run with exit code 2, and when that
; file is udplamp.exe, nothing else (files, shortcut, firewall rule, uninstall
; entry) has been changed.
!define LAMP_EXE "$INSTDIR\udplamp.exe"
; How long a running udplamp gets to close, in steps of 200 ms.
!define CLOSE_STEPS 50

!macro LAMP_FUNCTIONS un
    ; $R0 with every short (8.3) name in it replaced by its long one, as
    ; Windows gives it (GetLongPathName); unchanged where the path does not
    ; exist. Windows keeps a path in the form it was given, so a short form of
    ; the install folder (from /D= or an entry an earlier install wrote) would
    ; never match the path of the running program, nor the firewall rule's.
    Function ${un}LongPath
        Push $R1
        Push $R2
        System::Call 'kernel32::GetLongPathNameW(w R0, w .R1, i ${NSIS_MAX_STRLEN}) i .R2'
        ${If} $R2 > 0
        ${AndIf} $R2 < ${NSIS_MAX_STRLEN}
            StrCpy $R0 $R1
        ${EndIf}
        Pop $R2
        Pop $R1
    FunctionEnd

    Function ${un}LongInstDir
        Push $R0
        StrCpy $R0 $INSTDIR
        Call ${un}LongPath
        StrCpy $INSTDIR $R0
        Pop $R0
    FunctionEnd

    ; $R0 is 1 while udplamp.exe is in use: a running program's exe cannot be
    ; opened for writing.
    Function ${un}LampInUse
        StrCpy $R0 0
        ${If} ${FileExists} "${LAMP_EXE}"
            ClearErrors
            FileOpen $R1 "${LAMP_EXE}" a
            ${If} ${Errors}
                StrCpy $R0 1
            ${Else}
                FileClose $R1
            ${EndIf}
        ${EndIf}
    FunctionEnd

    ; Asks each window of a udplamp running from $INSTDIR to close, as the
    ; window manager would. Its window class is its form's class; the path of
    ; the process tells it from another program's window of that class.
    Function ${un}AskLampsToClose
        StrCpy $R1 0
        ${Do}
            FindWindow $R1 "TForm1" "" 0 $R1
            ${If} $R1 == 0
                ${Break}
            ${EndIf}
            System::Call 'user32::GetWindowThreadProcessId(p R1, *i .R2)'
            ; PROCESS_QUERY_LIMITED_INFORMATION
            System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i R2) p .R3'
            ${If} $R3 P<> 0
                StrCpy $R5 ""
                System::Call 'kernel32::QueryFullProcessImageNameW(p R3, i 0, w .R5, *i ${NSIS_MAX_STRLEN})'
                System::Call 'kernel32::CloseHandle(p R3)'
                ; The path it was started by, which may be a short one.
                StrCpy $R0 $R5
                Call ${un}LongPath
                ${If} $R0 == "${LAMP_EXE}"
                    System::Call 'user32::PostMessageW(p R1, i ${WM_CLOSE}, p 0, p 0)'
                ${EndIf}
            ${EndIf}
        ${Loop}
    FunctionEnd

    ; Returns once udplamp.exe is free. A copy that will not close within
    ; the time is left running: the user may close it and retry, and cancel
    ; otherwise; a silent run ends with exit code 2.
    Function ${un}CloseRunningLamp
        ${Do}
            Call ${un}LampInUse
            ${If} $R0 == 0
                Return
            ${EndIf}
            DetailPrint "Closing udplamp, which is running from $INSTDIR"
            Call ${un}AskLampsToClose
            StrCpy $R6 0
            ${DoWhile} $R6 < ${CLOSE_STEPS}
                Sleep 200
                Call ${un}LampInUse
                ${If} $R0 == 0
                    Return
                ${EndIf}
                IntOp $R6 $R6 + 1
            ${Loop}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                "udplamp is running from $INSTDIR and did not close.$\r$\n$\r$\nClose it, then press Retry; Cancel leaves udplamp as it is." \
                /SD IDCANCEL IDRETRY retry
            SetErrorLevel 2
            Abort "udplamp is still running from $INSTDIR: nothing was changed."
            retry:
        ${Loop}
    FunctionEnd
!macroend
!insertmacro LAMP_FUNCTIONS ""
!insertmacro LAMP_FUNCTIONS "un."

; Makes $INSTDIR a folder of udplamp's own, in its long form: a folder named
; udplamp, or the one the entry in Add/Remove Programs names, stays as it is;
; any other gets a folder udplamp inside it. A folder the user chose may hold
; files of their own under the names of udplamp's (a LICENSE, a README), which
; the install would overwrite and the uninstall delete; in a folder of its own
; every file is udplamp's, and the uninstall removes what it installed and
; nothing else. (Refusing such a folder instead would leave the user to find
; the one name that clashes, and would still let a later file of theirs there
; be deleted by the uninstall.)
Function OwnFolder
    Push $R0
    Push $R1
    Call LongInstDir
    ; No trailing backslash ("C:\" gives "C:\udplamp").
    ${Do}
        StrCpy $R0 $INSTDIR 1 -1
        ${If} $R0 != "\"
            ${Break}
        ${EndIf}
        StrCpy $INSTDIR $INSTDIR -1
    ${Loop}
    ; Its last name (NSIS compares strings without regard to case).
    StrLen $R1 $INSTDIR
    ${Do}
        IntOp $R1 $R1 - 1
        ${If} $R1 < 0
            ${Break}
        ${EndIf}
        StrCpy $R0 $INSTDIR 1 $R1
    ${LoopUntil} $R0 == "\"
    IntOp $R1 $R1 + 1
    StrCpy $R1 $INSTDIR "" $R1
    ${If} $R1 != "${PRODUCT}"
        ClearErrors
        ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
        ${If} ${Errors}
        ${OrIf} $R0 == ""
            StrCpy $INSTDIR "$INSTDIR\${PRODUCT}"
        ${Else}
            Call LongPath
            ${If} $R0 != $INSTDIR
                StrCpy $INSTDIR "$INSTDIR\${PRODUCT}"
            ${EndIf}
        ${EndIf}
    ${EndIf}
    Call LongInstDir
    Pop $R1
    Pop $R0
FunctionEnd

; Ends the run with exit code 2 when a file could not be written or removed
; (the error flag: a silent run ignores such a file and goes on).
!macro FAIL_ON_ERRORS what
    ${If} ${Errors}
        SetErrorLevel 2
        DetailPrint "${what}"
        MessageBox MB_OK|MB_ICONSTOP "${what}" /SD IDOK
        Abort "${what}"
    ${EndIf}
!macroend

Section "udplamp"
    ; Shortcuts for all users, beside the machine-wide install.
    SetShellVarContext all
    Call OwnFolder
    Call CloseRunningLamp
    SetOutPath "$INSTDIR"
    ; A folder made just now has its long form only now.
    Call LongInstDir
    ; The program first: when it cannot be replaced, nothing else has been.
    ClearErrors
    File "${FILES}\udplamp.exe"
    !insertmacro FAIL_ON_ERRORS "Could not replace ${LAMP_EXE}: the installed udplamp is left as it was."
    File "${FILES}\LICENSE"
    File "${FILES}\THIRD-PARTY-NOTICES"
    File "${FILES}\README-Windows.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    !insertmacro FAIL_ON_ERRORS "Could not write every file into $INSTDIR."

    ; Windows Firewall drops datagrams from other machines until the program is
    ; allowed, and a user without administrator rights who dismisses its
    ; prompt at the first start is left with a lamp that hears nothing. The
    ; installer runs elevated: it allows the installed program UDP to the one
    ; port it listens on, 4000, on private and domain networks (a public
    ; network stays the user's choice). A rule left by an earlier install
    ; goes first. Where the command is missing or fails, the install goes on
    ; and the prompt stays the way in.
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${PRODUCT}" program="$INSTDIR\udplamp.exe"'
    Pop $0
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${PRODUCT}" dir=in action=allow program="$INSTDIR\udplamp.exe" protocol=UDP localport=4000 profile=private,domain enable=yes'
    Pop $0

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\udplamp.exe" "" "$INSTDIR\udplamp.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\udplamp.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; Run from a short path (or told one by _?=), the uninstaller's folder is
    ; that short form.
    Call un.LongInstDir
    Call un.CloseRunningLamp
    ; The program first: while it stays, so do its rule, its shortcut and its
    ; entry in Add/Remove Programs, from which the uninstall can be run again.
    ClearErrors
    Delete "${LAMP_EXE}"
    ${If} ${FileExists} "${LAMP_EXE}"
        SetErrors
    ${EndIf}
    !insertmacro FAIL_ON_ERRORS "Could not remove ${LAMP_EXE}: udplamp is left installed."
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${PRODUCT}" program="${LAMP_EXE}"'
    Pop $0
    ClearErrors
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES"
    Delete "$INSTDIR\README-Windows.txt"
    !insertmacro FAIL_ON_ERRORS "Could not remove every file of udplamp from $INSTDIR; uninstall it again once nothing uses them."
    ; Run in place (uninstall.exe /S _?=folder) it cannot remove itself, and
    ; leaves it with the folder.
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: nothing the user put there is taken away.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
