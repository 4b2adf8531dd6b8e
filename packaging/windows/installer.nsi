; SPDX-License-Identifier: GPL-3.0-or-later
; Installs tailsum.exe for the current user or for all users, with a Start-menu shortcut, an
; uninstaller and its entry in the list of installed programs. /S installs silently;
; /CurrentUser or /AllUsers choose the mode without asking; /D=<folder>, last on the line, sets the
; install folder in either mode. The uninstaller removes the folders the installer made.
; Defined by the build: VERSION, VERSION_QUAD, DESCRIPTION, PROGRAM, ICON, LICENSE, OUTFILE.
; A 64-bit installer for a 64-bit program: it runs where the program runs, and writes the
; 64-bit views of the file system and registry.
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "tailsum"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
; Choosing a mode sets the mode's own folder; this puts back the one /D= asked for.
!define MULTIUSER_INSTALLMODE_FUNCTION KeepCommandLineFolder
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh
!include FileFunc.nsh
!include LogicLib.nsh

; The folder /D= gave, empty without it.
Var CommandLineFolder

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GPL-3.0-or-later"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${NAME}.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetRegView 64
    ; The script sets no InstallDir, so only /D= has set $INSTDIR by now.
    StrCpy $CommandLineFolder $INSTDIR
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function KeepCommandLineFolder
    ${If} $CommandLineFolder != ""
        StrCpy $INSTDIR $CommandLineFolder
    ${EndIf}
FunctionEnd

; $0: the outermost folder of $INSTDIR's path that does not exist yet, or "" if $INSTDIR does.
Function FindFirstMissingFolder
    StrCpy $0 ""
    StrCpy $1 $INSTDIR
    ${Do}
        ${IfThen} ${FileExists} "$1\*.*" ${|} ${ExitDo} ${|}
        StrCpy $0 $1
        ${GetParent} $1 $1
    ${LoopUntil} $1 == ""
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "tailsum"
    ; Which folders this install makes, so that uninstalling removes them and no others. A new
    ; install over an earlier one in the same folder keeps what that one made.
    Call FindFirstMissingFolder
    ${If} $0 == ""
        ReadRegStr $2 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $2 == $INSTDIR
            ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "CreatedFolder"
        ${EndIf}
    ${EndIf}
    SetOutPath "$INSTDIR"
    File "/oname=${NAME}.exe" "${PROGRAM}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${NAME}.exe" "" "$INSTDIR\${NAME}.exe" 0

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${NAME}.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Comments" "${DESCRIPTION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "tailsum developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "CreatedFolder" "$0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ; Size in KiB, as the list of programs shows it.
    SectionGetSize 0 $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$INSTDIR\${NAME}.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    ; The folders the installer made, innermost first, each only if empty. An install that
    ; recorded none (an earlier version's) has its folder removed as before.
    ClearErrors
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "CreatedFolder"
    ${If} ${Errors}
        RMDir "$INSTDIR"
    ${ElseIf} $0 != ""
        ; Only a folder on the install folder's own path.
        StrLen $1 $0
        StrCpy $2 $INSTDIR $1
        StrCpy $3 $INSTDIR 1 $1
        ${If} $2 == $0
        ${AndIf} $3 == "\"
        ${OrIf} $INSTDIR == $0
            StrCpy $1 $INSTDIR
            ${Do}
                RMDir $1
                ${IfThen} ${FileExists} "$1\*.*" ${|} ${ExitDo} ${|}
                ${IfThen} $1 == $0 ${|} ${ExitDo} ${|}
                ${un.GetParent} $1 $1
            ${LoopUntil} $1 == ""
        ${EndIf}
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
