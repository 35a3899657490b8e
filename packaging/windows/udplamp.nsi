; SPDX-License-Identifier: MIT
; udplamp's installer for Windows, built by scripts/package.sh with Debian's
; makensis. It installs for every user of the machine into Program Files, with
; a Start-menu shortcut and an entry in Add/Remove Programs; "/S" installs and
; uninstalls without asking.
;
; makensis -DVERSION=1.0.0 -DFILES=dir -DICON=file.ico -DOUTFILE=setup.exe udplamp.nsi
; where dir holds udplamp.exe, LICENSE, THIRD-PARTY-NOTICES and README-Windows.txt.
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

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
; The licence is shown for information: the MIT licence asks nothing of a user.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "udplamp is free software under the MIT licence. THIRD-PARTY-NOTICES, installed beside it, lists the licences of the libraries inside it."
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Section "udplamp"
    ; Shortcuts for all users, beside the machine-wide install.
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${FILES}\udplamp.exe"
    File "${FILES}\LICENSE"
    File "${FILES}\THIRD-PARTY-NOTICES"
    File "${FILES}\README-Windows.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Windows Firewall drops datagrams from other machines until the program is
    ; allowed, and a user without administrator rights who dismisses its
    ; prompt at the first start is left with a lamp that hears nothing. The
    ; installer runs elevated: it allows the installed program UDP on private
    ; and domain networks (a public network stays the user's choice). A rule
    ; left by an earlier install goes first. Where the command is missing or
    ; fails, the install goes on and the prompt stays the way in.
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${PRODUCT}" program="$INSTDIR\udplamp.exe"'
    Pop $0
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${PRODUCT}" dir=in action=allow program="$INSTDIR\udplamp.exe" protocol=UDP profile=private,domain enable=yes'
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
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${PRODUCT}" program="$INSTDIR\udplamp.exe"'
    Pop $0
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\udplamp.exe"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES"
    Delete "$INSTDIR\README-Windows.txt"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: nothing the user put there is taken away.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
