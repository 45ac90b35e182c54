; The Windows installer: Fendrel for the user who runs it, without administrator rights.
;
; makensis -DPROGRAM=<built Fendrel.exe> -DUPDATER=<built VornUpdate.exe> -DVERSION=<x.y.z>
;          -DOUT_FILE=<installer.exe> Fendrel.nsi
; (the Windows build runs this for its "installer" target)
;
; The program goes into a folder the user can write, because the updater replaces Fendrel.exe in
; place; the fendrel:// scheme and the Start-menu entry are the user's own too, so nothing here
; needs an administrator and the uninstaller takes all of it away again.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef PROGRAM
  !error "PROGRAM must name the built Fendrel.exe"
!endif
!ifndef UPDATER
  !error "UPDATER must name the built VornUpdate.exe"
!endif
!ifndef VERSION
  !error "VERSION must give the program's version"
!endif
!ifndef OUT_FILE
  !define OUT_FILE "Fendrel-${VERSION}-setup.exe"
!endif

!define SCHEME_KEY "Software\Classes\fendrel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fendrel"

Name "Fendrel"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Fendrel"
; A second run installs over the first wherever that went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Fendrel"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=Fendrel.exe" "${PROGRAM}"
  File "/oname=VornUpdate.exe" "${UPDATER}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Fendrel.lnk" "$INSTDIR\Fendrel.exe" "" "$INSTDIR\Fendrel.exe" 0

  ; The web platform's links start the installed program with the link as its one argument.
  WriteRegStr HKCU "${SCHEME_KEY}" "" "URL:Fendrel Protocol"
  WriteRegStr HKCU "${SCHEME_KEY}" "URL Protocol" ""
  WriteRegStr HKCU "${SCHEME_KEY}\DefaultIcon" "" '"$INSTDIR\Fendrel.exe",0'
  WriteRegStr HKCU "${SCHEME_KEY}\shell\open\command" "" '"$INSTDIR\Fendrel.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Fendrel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Fendrel.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only the names the installer and the program's own update put here: the folder may have been
  ; chosen by the user and hold other files, so it goes only when nothing else is left in it.
  Delete "$INSTDIR\Fendrel.exe"
  Delete "$INSTDIR\VornUpdate.exe"
  Delete "$INSTDIR\FendrelNew.exe"
  Delete "$INSTDIR\FendrelNew.exe.part"
  Delete "$INSTDIR\FendrelNew.exe.sha256"
  Delete "$INSTDIR\FendrelNew.exe.sha256.part"
  Delete "$INSTDIR\FendrelNew.exe.sig"
  Delete "$INSTDIR\FendrelNew.exe.sig.part"
  Delete "$INSTDIR\VornUpdate.exe.sig"
  Delete "$INSTDIR\VornUpdate.exe.sig.part"
  Delete "$INSTDIR\VornUpdate.exe.part"
  Delete "$INSTDIR\Fendrel.exe.old"
  Delete "$INSTDIR\VornUpdate.log"
  Delete "$INSTDIR\Uninstall.exe"
  ; The user's settings (Fendrel.ini, FendrelFtp.ini) stay for a later installation.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Fendrel.lnk"
  DeleteRegKey HKCU "${SCHEME_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
