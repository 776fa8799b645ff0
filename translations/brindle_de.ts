<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>About</name>
    <message>
        <source>Ravel</source>
        <comment>ravel</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Ravel</translation>
    </message>
    <message>
        <source>More…</source>
        <comment>more</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Mehr …</translation>
    </message>
    <message>
        <source>Thanks to…</source>
        <comment>thanksTo</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Dank an …</translation>
    </message>
    <message>
        <source>Ravel, the Apple IIGS emulator core at the heart of every player, is written by the Ravel developers.</source>
        <comment>ravelCredit</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Ravel, der Apple-IIGS-Emulatorkern im Herzen jedes Players, wird von den Ravel-Entwicklern geschrieben.</translation>
    </message>
    <message>
        <source>Corbel, the core that the player runs, is adapted from Ravel and maintained by the Corbel developers.</source>
        <comment>corbelCredit</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Corbel, der Kern, den der Player ausführt, ist aus Ravel abgeleitet und wird von den Corbel-Entwicklern gepflegt.</translation>
    </message>
    <message>
        <source>Brindle and Tamber</source>
        <comment>brindleAndApple</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Brindle und Tamber</translation>
    </message>
    <message>
        <source>Brindle builds standalone players around Tamber, the player application, and brings the two together. The source of both is available on the project&apos;s page.</source>
        <comment>brindleBuildsStandalonePlayersAround</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Brindle baut eigenständige Player um Tamber, die Player-Anwendung, und führt beide zusammen. Der Quelltext beider ist auf der Seite des Projekts erhältlich.</translation>
    </message>
    <message>
        <source>License</source>
        <comment>license</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Brindle, the player and the emulator components are distributed under the GNU General Public License, version 3. The components&apos; own licence notices are kept in the player&apos;s Resources folder. ROM firmware and the software you run in the player are not part of it and keep their own terms.</source>
        <comment>licenseExplanation</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Brindle, der Player und die Emulatorkomponenten werden unter der GNU General Public License, Version 3, verbreitet. Die Lizenzhinweise der Komponenten liegen im Ordner „Resources“ des Players. ROM-Firmware und die Software, die Sie im Player ausführen, gehören nicht dazu und behalten ihre eigenen Bedingungen.</translation>
    </message>
    <message>
        <source>How to Get the Source</source>
        <comment>howToGetTheSource</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>So erhalten Sie den Quelltext</translation>
    </message>
    <message>
        <source>Source at %1$@</source>
        <comment>sourceAt</comment>
        <translation>Quelltext auf %1$@</translation>
    </message>
    <message>
        <source>Version %1$@

Brindle is built with the Ravel and Corbel emulator cores.</source>
        <comment>versionInfo</comment>
        <extracomment>About: Formatted message. version: runtime text; keep its placeholder</extracomment>
        <translation>Version %1$@

Brindle ist mit den Emulatorkernen Ravel und Corbel gebaut.</translation>
    </message>
</context>
<context>
    <name>BlankDisk</name>
    <message>
        <source>5.25-inch floppy — 140 KB</source>
        <comment>floppy525</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>5,25-Zoll-Diskette — 140 KB</translation>
    </message>
    <message>
        <source>3.5-inch floppy — 800 KB</source>
        <comment>floppy35</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>3,5-Zoll-Diskette — 800 KB</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 5 MB</source>
        <comment>smartportHardDisk5Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>SmartPort-Festplatte — 5 MB</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 10 MB</source>
        <comment>smartportHardDisk10Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>SmartPort-Festplatte — 10 MB</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 20 MB</source>
        <comment>smartportHardDisk20Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>SmartPort-Festplatte — 20 MB</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 32 MB</source>
        <comment>smartportHardDisk32Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>SmartPort-Festplatte — 32 MB</translation>
    </message>
    <message>
        <source>DOS 3.3 requires a 140 KB 5.25-inch disk.</source>
        <comment>incompatibleFormat</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>DOS 3.3 braucht eine 5,25-Zoll-Diskette mit 140 KB.</translation>
    </message>
    <message>
        <source>DOS 3.3 — data disk</source>
        <comment>dos33DataDisk</comment>
        <extracomment>DOS 3.3 filesystem without DOS system tracks; usable as data storage, not bootable.</extracomment>
        <translation>DOS 3.3 — Datendiskette</translation>
    </message>
    <message>
        <source>Unformatted</source>
        <comment>unformatted</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>Unformatiert</translation>
    </message>
</context>
<context>
    <name>Builder</name>
    <message>
        <source>The option %1$@ needs three values (usage: %2$@).</source>
        <comment>theOptionNeedsThreeValuesUsage</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; usage: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht drei Werte (Aufruf: %2$@).</translation>
    </message>
    <message>
        <source>The option %1$@ needs a disk kind (%2$@), not &quot;%3$@&quot;.</source>
        <comment>theOptionNeedsADiskKind</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; kinds: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht eine Disk-Art (%2$@), nicht „%3$@“.</translation>
    </message>
    <message>
        <source>The option %1$@ needs a format (%2$@), not &quot;%3$@&quot;.</source>
        <comment>theOptionNeedsAFormat</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; formats: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht ein Format (%2$@), nicht „%3$@“.</translation>
    </message>
    <message>
        <source>Usage:</source>
        <comment>usage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>brindle [PLAYER.app]</source>
        <comment>usageWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>brindle [PLAYER.app]</translation>
    </message>
    <message>
        <source>(the window)</source>
        <comment>theWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>(das Fenster)</translation>
    </message>
    <message>
        <source>Settings:</source>
        <comment>settings</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Einstellungen:</translation>
    </message>
    <message>
        <source>one more disk (repeatable, in order)</source>
        <comment>oneMoreDiskRepeatableInOrder</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>eine weitere Disk (wiederholbar, der Reihe nach)</translation>
    </message>
    <message>
        <source>the name of the next disk in order (repeatable)</source>
        <comment>theNameOfTheNextDisk</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>der Name der nächsten Disk der Reihe nach (wiederholbar)</translation>
    </message>
    <message>
        <source>disk D starts in slot S drive N, both counted from 1 (repeatable)</source>
        <comment>diskDStartsInSlotS</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Disk D startet in Slot S, Laufwerk N, beide ab 1 gezählt (wiederholbar)</translation>
    </message>
    <message>
        <source>start in full screen</source>
        <comment>startInFullScreenSetting</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>im Vollbild starten</translation>
    </message>
    <message>
        <source>start in a window</source>
        <comment>startInAWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>in einem Fenster starten</translation>
    </message>
    <message>
        <source>the player&apos;s icon, cropped square from the centre</source>
        <comment>thePlayersIconCroppedSquareFrom</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>das Symbol des Players, quadratisch aus der Mitte beschnitten</translation>
    </message>
    <message>
        <source>the player&apos;s name</source>
        <comment>thePlayersName</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>der Name des Players</translation>
    </message>
    <message>
        <source>a startup snapshot (.a2snapshot)</source>
        <comment>aStartupSnapshotA2Snapshot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>ein Start-Schnappschuss (.a2snapshot)</translation>
    </message>
    <message>
        <source>See brindle(1) for the details.</source>
        <comment>seeBrindle1ForTheDetails</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Einzelheiten in brindle(1).</translation>
    </message>
    <message>
        <source>brindle: no display to open the window on; see brindle --help for the command line.</source>
        <comment>noDisplayToOpenTheWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>brindle: kein Bildschirm für das Fenster; die Befehlszeile beschreibt brindle --help.</translation>
    </message>
    <message>
        <source>Player exported.</source>
        <comment>playerExported</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Player exportiert.</translation>
    </message>
    <message>
        <source>Player updated.</source>
        <comment>playerUpdated</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Player aktualisiert.</translation>
    </message>
    <message>
        <source>The options %1$@ and %2$@ cannot be used together.</source>
        <comment>theOptionsAndCannotBeUsed</comment>
        <extracomment>Builder: Formatted message. first: runtime text; keep its placeholder; second: runtime text; keep its placeholder</extracomment>
        <translation>Die Optionen %1$@ und %2$@ lassen sich nicht zusammen verwenden.</translation>
    </message>
    <message>
        <source>The option %1$@ needs a value.</source>
        <comment>theOptionNeedsAValue</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht einen Wert.</translation>
    </message>
    <message>
        <source>The option %1$@ does not apply to %2$@.</source>
        <comment>theOptionDoesNotApplyTo</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; action: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ gilt nicht für %2$@.</translation>
    </message>
    <message>
        <source>The option %1$@ needs %2$@, not &quot;%3$@&quot;.</source>
        <comment>theOptionNeeds</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; expected: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht %2$@, nicht „%3$@“.</translation>
    </message>
    <message>
        <source>The option %1$@ takes a size in KB: %2$@ or %3$@.</source>
        <comment>theOptionTakesASizeIn</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ nimmt eine Größe in KB: %2$@ oder %3$@.</translation>
    </message>
    <message>
        <source>The option %1$@ needs a path, not an empty text.</source>
        <comment>theOptionNeedsAPathNot</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht einen Pfad, keinen leeren Text.</translation>
    </message>
    <message>
        <source>The option %1$@ needs %2$ld values.</source>
        <comment>theOptionNeedsValues</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>Die Option %1$@ braucht %2$ld Werte.</translation>
    </message>
    <message>
        <source>Unknown option %1$@ (see brindle --help).</source>
        <comment>unknownOptionSeeBrindleHelp</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>Unbekannte Option %1$@ (siehe brindle --help).</translation>
    </message>
    <message>
        <source>The argument &quot;%1$@&quot; is not the value of an option of %2$@.</source>
        <comment>theArgumentIsNotTheValue</comment>
        <extracomment>Builder: Formatted message. argument: runtime text; keep its placeholder; action: runtime text; keep its placeholder</extracomment>
        <translation>Das Argument „%1$@“ ist nicht der Wert einer Option von %2$@.</translation>
    </message>
    <message>
        <source>DISK:SLOT:DRIVE, disk and drive from 1</source>
        <comment>diskSlotDriveDiskAndDrive</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>DISK:SLOT:LAUFWERK, Disk und Laufwerk ab 1</translation>
    </message>
    <message>
        <source>a size in KB</source>
        <comment>aSizeInKb</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>eine Größe in KB</translation>
    </message>
    <message>
        <source>a decimal slot number</source>
        <comment>aDecimalSlotNumber</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>eine dezimale Slot-Nummer</translation>
    </message>
    <message>
        <source>The option %1$@ is given %2$ld times for %3$ld disks.</source>
        <comment>theOptionIsGivenTimesFor</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; names: numeric value; disks: numeric value</extracomment>
        <translation>Die Option %1$@ ist %2$ld-mal für %3$ld Disks angegeben.</translation>
    </message>
    <message>
        <source>Missing option %1$@ (usage: %2$@; see brindle --help)</source>
        <comment>missingOptionUsageSeeBrindleHelp</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; usage: runtime text; keep its placeholder</extracomment>
        <translation>Option %1$@ fehlt (Aufruf: %2$@; siehe brindle --help)</translation>
    </message>
    <message>
        <source>The argument &quot;%1$@&quot; is not valid UTF-8.</source>
        <comment>theArgumentIsNotValidUtf8</comment>
        <extracomment>Builder: Formatted message. argument: runtime text; keep its placeholder</extracomment>
        <translation>Das Argument „%1$@“ ist kein gültiges UTF-8.</translation>
    </message>
    <message>
        <source>Brindle</source>
        <comment>brindle</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Brindle</translation>
    </message>
    <message>
        <source>New Blank Disk Image</source>
        <comment>blankDiskTitle</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Neues leeres Disk-Image</translation>
    </message>
    <message>
        <source>Create a writable disk in the chosen format, or leave it unformatted. No operating system files are included.</source>
        <comment>blankDiskExplanation</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Erstellt eine beschreibbare Disk im gewählten Format oder lässt sie unformatiert. Systemdateien sind nicht enthalten.</translation>
    </message>
    <message>
        <source>Capacity:</source>
        <comment>diskCapacity</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>Kapazität:</translation>
    </message>
    <message>
        <source>Format:</source>
        <comment>diskFormat</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Add to this player&apos;s disks</source>
        <comment>addToPlayerDisks</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Zu den Disks dieses Players hinzufügen</translation>
    </message>
    <message>
        <source>Clear the startup snapshot before changing its disk set.</source>
        <comment>snapshotDiskSetHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Entfernen Sie den Start-Schnappschuss, bevor Sie seine Disks ändern.</translation>
    </message>
    <message>
        <source>Save Blank Disk Image</source>
        <comment>saveBlankDiskImage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Leeres Disk-Image speichern</translation>
    </message>
    <message>
        <source>Choose a new file instead of replacing a disk selected in this player.</source>
        <comment>selectedDiskOverwriteError</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie eine neue Datei, statt eine in diesem Player gewählte Disk zu ersetzen.</translation>
    </message>
    <message>
        <source>This player has no program that could be started.</source>
        <comment>playerHasNoProgram</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Dieser Player enthält kein Programm, das sich starten ließe.</translation>
    </message>
    <message>
        <source>Choose a disk first.</source>
        <comment>chooseADiskFirst</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie zuerst eine Disk.</translation>
    </message>
    <message>
        <source>Player created: %1$@</source>
        <comment>playerCreatedAt</comment>
        <extracomment>Builder: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Player erstellt: %1$@</translation>
    </message>
    <message>
        <source>Choose a disk image file: WOZ, 2IMG, or a raw image of a 5.25-inch or 3.5-inch floppy or a hard disk.</source>
        <comment>chooseADiskImageFile</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie eine Disk-Image-Datei: WOZ, 2IMG oder ein Rohabbild einer 5,25- oder 3,5-Zoll-Diskette oder einer Festplatte.</translation>
    </message>
    <message>
        <source>Choose Disks…</source>
        <comment>chooseDisks</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Disks wählen …</translation>
    </message>
    <message>
        <source>Disk images</source>
        <comment>diskImages</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Disk-Images</translation>
    </message>
    <message>
        <source>Not initially mounted</source>
        <comment>notInitiallyMounted</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Anfangs nicht eingelegt</translation>
    </message>
    <message>
        <source>The startup snapshot restores its captured speed.</source>
        <comment>snapshotSpeedHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Der Start-Schnappschuss stellt sein erfasstes Tempo wieder her.</translation>
    </message>
    <message>
        <source>Bundled startup snapshot</source>
        <comment>bundledStartupSnapshot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Mitgelieferter Start-Schnappschuss</translation>
    </message>
    <message>
        <source>No snapshot — normal startup</source>
        <comment>normalStartup</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Kein Schnappschuss — normaler Start</translation>
    </message>
    <message>
        <source>Edit this Apple IIGS player</source>
        <comment>editThisAppleIigsPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Diesen Apple-IIGS-Player bearbeiten</translation>
    </message>
    <message>
        <source>Open Player…</source>
        <comment>openPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Player öffnen …</translation>
    </message>
    <message>
        <source>Players</source>
        <comment>players</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Player</translation>
    </message>
    <message>
        <source>Create a standalone Apple IIGS player</source>
        <comment>createPlayerHeading</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Einen eigenständigen Apple-IIGS-Player erstellen</translation>
    </message>
    <message>
        <source>Choose disks, or drop an existing player here to edit it.</source>
        <comment>emptyPlayerHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie Disks oder legen Sie einen vorhandenen Player hier ab, um ihn zu bearbeiten.</translation>
    </message>
    <message>
        <source>Startup Snapshot…</source>
        <comment>startupSnapshot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Start-Schnappschuss …</translation>
    </message>
    <message>
        <source>Startup snapshots</source>
        <comment>startupSnapshots</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Start-Schnappschüsse</translation>
    </message>
    <message>
        <source>Run Now</source>
        <comment>runNow</comment>
        <extracomment>Launch a temporary player while Option is held.</extracomment>
        <translation>Jetzt ausführen</translation>
    </message>
    <message>
        <source>Create Player…</source>
        <comment>createPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Player erstellen …</translation>
    </message>
    <message>
        <source>Hold Option to test these settings in a temporary player. Its app and saved data are removed when it quits.</source>
        <comment>runNowHint</comment>
        <extracomment>Tooltip for the create/save player button.</extracomment>
        <translation>Halten Sie die Wahltaste gedrückt, um diese Einstellungen in einem vorübergehenden Player zu testen. Seine App und seine gespeicherten Daten werden beim Beenden entfernt.</translation>
    </message>
    <message>
        <source>Hold Alt to test these settings in a temporary player. Its app and saved data are removed when it quits.</source>
        <comment>runNowHint</comment>
        <extracomment>Tooltip for the create/save player button.</extracomment>
        <translation>Halten Sie Alt gedrückt, um diese Einstellungen in einem vorübergehenden Player zu testen. Seine App und seine gespeicherten Daten werden beim Beenden entfernt.</translation>
    </message>
    <message>
        <source>Could not update player</source>
        <comment>couldNotUpdatePlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Player konnte nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>None (built-in only)</source>
        <comment>noneBuiltInOnly</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Keine (nur eingebauter)</translation>
    </message>
    <message>
        <source>%1$ld KB</source>
        <comment>kilobytes</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>%1$ld KB</translation>
    </message>
    <message>
        <source>%1$ld MB</source>
        <comment>megabytes</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>%1$ld MB</translation>
    </message>
    <message>
        <source>Choose disk images to package.</source>
        <comment>chooseDisksHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie die Disk-Images, die der Player enthalten soll.</translation>
    </message>
    <message>
        <source>Start in full screen</source>
        <comment>startInFullScreen</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Im Vollbild starten</translation>
    </message>
    <message>
        <source>About Brindle</source>
        <comment>aboutBrindle</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Über Brindle</translation>
    </message>
    <message>
        <source>New Player</source>
        <comment>newPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Neuer Player</translation>
    </message>
    <message>
        <source>New Blank Disk Image…</source>
        <comment>newBlankDiskImage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Neues leeres Disk-Image …</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>editMenu</comment>
        <extracomment>Edit menu title.</extracomment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Paste</source>
        <comment>paste</comment>
        <extracomment>Paste menu command.</extracomment>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Start up from:</source>
        <comment>startUpFrom</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Starten von:</translation>
    </message>
    <message>
        <source>Slot 6 — 5.25-inch floppy</source>
        <comment>bootFloppy525</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Slot 6 — 5,25-Zoll-Diskette</translation>
    </message>
    <message>
        <source>Slot 5 — 3.5-inch floppy</source>
        <comment>bootFloppy35</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Slot 5 — 3,5-Zoll-Diskette</translation>
    </message>
    <message>
        <source>Slot 7 — hard disk / SmartPort</source>
        <comment>bootSmartPort</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Slot 7 — Festplatte / SmartPort</translation>
    </message>
    <message>
        <source>Initial speed:</source>
        <comment>initialSpeed</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Anfangstempo:</translation>
    </message>
    <message>
        <source>Expansion RAM:</source>
        <comment>expansionRam</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>RAM-Erweiterung:</translation>
    </message>
    <message>
        <source>Additional RAM beyond the ROM model&apos;s built-in memory. ROM 01 starts with 256 KB; ROM 03 has about 1 MB.</source>
        <comment>expansionRAMHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Zusätzlicher RAM über den eingebauten Speicher des ROM-Modells hinaus. ROM 01 beginnt mit 256 KB; ROM 03 hat etwa 1 MB.</translation>
    </message>
    <message>
        <source>App name:</source>
        <comment>appName</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>App-Name:</translation>
    </message>
    <message>
        <source>Name of the exported app</source>
        <comment>appNamePlaceholder</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Name der exportierten App</translation>
    </message>
    <message>
        <source>Disk names and initial drives</source>
        <comment>diskNamesAndInitialDrives</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Disk-Namen und anfängliche Laufwerke</translation>
    </message>
    <message>
        <source>%1$@ drives:</source>
        <comment>drives</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>%1$@-Laufwerke:</translation>
    </message>
    <message>
        <source>Leave extra images unmounted; swap them into a drive later through the Disks menu.</source>
        <comment>unmountedDisksHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Lassen Sie weitere Images uneingelegt; legen Sie sie später über das Menü „Disks“ in ein Laufwerk ein.</translation>
    </message>
    <message>
        <source>Choose Player Icon…</source>
        <comment>choosePlayerIcon</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Player-Symbol wählen …</translation>
    </message>
    <message>
        <source>Optional: restore the captured speed and disk state on every launch.</source>
        <comment>startupSnapshotHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Optional: bei jedem Start das erfasste Tempo und den Disk-Zustand wiederherstellen.</translation>
    </message>
    <message>
        <source>Remove startup snapshot</source>
        <comment>removeStartupSnapshot</comment>
        <extracomment>Accessibility label for the clear snapshot button.</extracomment>
        <translation>Start-Schnappschuss entfernen</translation>
    </message>
    <message>
        <source>Remove startup snapshot and use normal startup</source>
        <comment>removeSnapshotHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Start-Schnappschuss entfernen und normal starten</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <comment>allFiles</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>and %1$ld more</source>
        <comment>andMore</comment>
        <extracomment>Builder: Formatted message. count: numeric value</extracomment>
        <translation>und %1$ld weitere</translation>
    </message>
    <message>
        <source>Open one player at a time.</source>
        <comment>openOnePlayerAtATime</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Öffnen Sie jeweils nur einen Player.</translation>
    </message>
    <message>
        <source>The Brindle window could not be loaded: %1$@</source>
        <comment>theBrindleWindowCouldNotBe</comment>
        <extracomment>Builder: Formatted message. reason: runtime text; keep its placeholder</extracomment>
        <translation>Das Brindle-Fenster konnte nicht geladen werden: %1$@</translation>
    </message>
    <message>
        <source>Quit this player before saving changes.</source>
        <comment>quitPlayerBeforeSavingError</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Beenden Sie diesen Player, bevor Sie Änderungen speichern.</translation>
    </message>
    <message>
        <source>These files could not be handled:
%1$@</source>
        <comment>unhandledFiles</comment>
        <extracomment>Unprocessed dropped file paths. files: newline-separated paths.</extracomment>
        <translation>Diese Dateien konnten nicht verarbeitet werden:
%1$@</translation>
    </message>
    <message numerus="yes">
        <source>%n disk images selected</source>
        <comment>diskImagesSelected</comment>
        <extracomment>Builder: Formatted message. count: numeric value</extracomment>
        <translation>
            <numerusform>%n Disk-Image ausgewählt</numerusform>
            <numerusform>%n Disk-Images ausgewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit %1$@</source>
        <comment>edit</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; keep its placeholder</extracomment>
        <translation>%1$@ bearbeiten</translation>
    </message>
    <message>
        <source>Editing %1$@</source>
        <comment>editing</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; keep its placeholder</extracomment>
        <translation>%1$@ wird bearbeitet</translation>
    </message>
    <message>
        <source>Saved changes to %1$@</source>
        <comment>savedChangesTo</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; keep its placeholder</extracomment>
        <translation>Änderungen an %1$@ gespeichert</translation>
    </message>
    <message>
        <source>Untitled.%1$@</source>
        <comment>untitledDisk</comment>
        <extracomment>Suggested new disk filename. The extension is a technical identifier and must be preserved.</extracomment>
        <translation>Ohne Titel.%1$@</translation>
    </message>
    <message>
        <source>Checking…</source>
        <comment>checkingWork</comment>
        <extracomment>Builder: Status of long work: its inputs are being checked.</extracomment>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>Copying the template…</source>
        <comment>copyingTemplate</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Vorlage wird kopiert …</translation>
    </message>
    <message>
        <source>Copying the snapshot…</source>
        <comment>copyingSnapshot</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Schnappschuss wird kopiert …</translation>
    </message>
    <message>
        <source>Copying the disks…</source>
        <comment>copyingDisks</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Disks werden kopiert …</translation>
    </message>
    <message>
        <source>Writing the icon…</source>
        <comment>writingIcon</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Symbol wird geschrieben …</translation>
    </message>
    <message>
        <source>Signing the player…</source>
        <comment>signingPlayer</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Player wird signiert …</translation>
    </message>
    <message>
        <source>Putting the player in place…</source>
        <comment>movingIntoPlace</comment>
        <extracomment>Builder: Status of long work: the finished player is moved where it was asked for.</extracomment>
        <translation>Player wird abgelegt …</translation>
    </message>
    <message>
        <source>Unpacking the snapshot…</source>
        <comment>unpackingSnapshot</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Schnappschuss wird entpackt …</translation>
    </message>
    <message>
        <source>Writing the disk image…</source>
        <comment>writingBlankDisk</comment>
        <extracomment>Builder: Status of long work: a new blank disk image is written.</extracomment>
        <translation>Disk-Image wird geschrieben …</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <comment>stoppingWork</comment>
        <extracomment>Builder: Status of long work after Cancel, until it has been undone.</extracomment>
        <translation>Wird angehalten …</translation>
    </message>
    <message>
        <source>Stop the work in progress and quit?</source>
        <comment>quitDuringWork</comment>
        <extracomment>Builder: Question when the window is closed or the program quit while long work runs.</extracomment>
        <translation>Laufende Arbeit anhalten und beenden?</translation>
    </message>
    <message>
        <source>Nothing of the unfinished work is kept: a player being saved stays as it was.</source>
        <comment>quitDuringWorkDetail</comment>
        <extracomment>Builder: Below the question whether to stop long work and quit.</extracomment>
        <translation>Von der unfertigen Arbeit bleibt nichts: Ein Player, der gerade gespeichert wird, bleibt, wie er war.</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <comment>stopAndQuit</comment>
        <extracomment>Builder: Button of the question whether to stop long work: stops it and quits.</extracomment>
        <translation>Anhalten und beenden</translation>
    </message>
    <message>
        <source>Continue</source>
        <comment>continueWork</comment>
        <extracomment>Builder: Button of the question whether to stop long work: lets it go on.</extracomment>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>the folder the players go to, one per title</source>
        <comment>theFolderThePlayersGoTo</comment>
        <extracomment>Builder: What the --output-dir option of --batch means.</extracomment>
        <translation>der Ordner für die Player, einer je Titel</translation>
    </message>
    <message>
        <source>players made at once (default: the number of cores)</source>
        <comment>playersMadeAtOnce</comment>
        <extracomment>Builder: What the --jobs option of --batch means.</extracomment>
        <translation>gleichzeitig erstellte Player (Vorgabe: die Zahl der Kerne)</translation>
    </message>
    <message>
        <source>zip archives instead of .app bundles</source>
        <comment>zipArchivesInsteadOfApp</comment>
        <extracomment>Builder: What the --zip option of --batch means.</extracomment>
        <translation>ZIP-Archive statt .app-Bundles</translation>
    </message>
    <message>
        <source>print the plan and write nothing (but the report)</source>
        <comment>printThePlanAndWrite</comment>
        <extracomment>Builder: What the --dry-run option of --batch means.</extracomment>
        <translation>den Plan ausgeben und nichts schreiben (außer dem Bericht)</translation>
    </message>
    <message>
        <source>update existing players in place instead of skipping them</source>
        <comment>updateExistingPlayersInPlace</comment>
        <extracomment>Builder: What the --replace option of --batch means.</extracomment>
        <translation>vorhandene Player an Ort und Stelle aktualisieren, statt sie zu überspringen</translation>
    </message>
    <message>
        <source>the plan and every outcome as JSON</source>
        <comment>thePlanAndEveryOutcome</comment>
        <extracomment>Builder: What the --report option of --batch means.</extracomment>
        <translation>der Plan und jedes Ergebnis als JSON</translation>
    </message>
    <message>
        <source>A link, not followed.</source>
        <comment>aLinkNotFollowed</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Ein Link, nicht verfolgt.</translation>
    </message>
    <message>
        <source>Too deep inside the folder.</source>
        <comment>tooDeepInsideTheFolder</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Zu tief im Ordner.</translation>
    </message>
    <message>
        <source>Not a file.</source>
        <comment>notAFile</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Keine Datei.</translation>
    </message>
    <message>
        <source>Not a disk image.</source>
        <comment>notADiskImage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Kein Disk-Image.</translation>
    </message>
    <message>
        <source>The startup disk &quot;%1$@&quot; does not start: %2$@</source>
        <comment>theStartupDiskDoesNotStart</comment>
        <extracomment>Builder: A warning of a batch plan; %1$@ is a file name, %2$@ the reason.</extracomment>
        <translation>Die Startdisk „%1$@“ startet nicht: %2$@</translation>
    </message>
    <message>
        <source>Two disks are named &quot;%1$@&quot;.</source>
        <comment>twoDisksAreNamed</comment>
        <extracomment>Builder: A warning of a batch plan; %1$@ is a disk name.</extracomment>
        <translation>Zwei Disks heißen „%1$@“.</translation>
    </message>
    <message>
        <source>No INFO chunk.</source>
        <comment>noInfoChunk</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Kein INFO-Block.</translation>
    </message>
    <message>
        <source>The 2IMG header&apos;s data do not lie inside the file.</source>
        <comment>the2ImgHeadersDataDoNot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Daten des 2IMG-Kopfs liegen nicht in der Datei.</translation>
    </message>
    <message>
        <source>The file system is not known.</source>
        <comment>theFileSystemIsNotKnown</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Das Dateisystem ist unbekannt.</translation>
    </message>
    <message>
        <source>Track %1$ld is empty: DOS is not on tracks 0 to 2.</source>
        <comment>trackIsEmptyDosIsNot</comment>
        <extracomment>Builder: Why a DOS 3.3 disk does not start; %1$ld is a track number.</extracomment>
        <translation>Spur %1$ld ist leer: DOS steht nicht auf den Spuren 0 bis 2.</translation>
    </message>
    <message>
        <source>Block 0 could not be read.</source>
        <comment>block0CouldNotBeRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Block 0 ließ sich nicht lesen.</translation>
    </message>
    <message>
        <source>Block 0 holds no boot code.</source>
        <comment>block0HoldsNoBootCode</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Block 0 enthält keinen Startcode.</translation>
    </message>
    <message>
        <source>ProDOS: boot code in block 0 and PRODOS in the root folder.</source>
        <comment>prodosBootCodeInBlock0</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>ProDOS: Startcode in Block 0 und PRODOS im obersten Ordner.</translation>
    </message>
    <message>
        <source>No PRODOS file in the root folder and no SYSTEM/START.GS.OS.</source>
        <comment>noProdosFileInTheRoot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Keine Datei PRODOS im obersten Ordner und kein SYSTEM/START.GS.OS.</translation>
    </message>
    <message>
        <source>planned</source>
        <comment>batchPlanned</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>geplant</translation>
    </message>
    <message>
        <source>made</source>
        <comment>batchMade</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>erstellt</translation>
    </message>
    <message>
        <source>updated</source>
        <comment>batchUpdated</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>aktualisiert</translation>
    </message>
    <message>
        <source>skipped</source>
        <comment>batchSkipped</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>übersprungen</translation>
    </message>
    <message>
        <source>failed</source>
        <comment>batchFailed</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>stopped</source>
        <comment>batchStopped</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>The option --jobs needs a number from 1 to %1$ld, not &quot;%2$@&quot;.</source>
        <comment>theOptionJobsNeedsANumber</comment>
        <extracomment>Builder: A usage failure of --batch; %1$ld is the most jobs, %2$@ what was given.</extracomment>
        <translation>Die Option --jobs braucht eine Zahl von 1 bis %1$ld, nicht „%2$@“.</translation>
    </message>
    <message>
        <source>exists</source>
        <comment>batchOutputExists</comment>
        <extracomment>Builder: Why --batch skipped a player: its output is there already.</extracomment>
        <translation>vorhanden</translation>
    </message>
    <message numerus="yes">
        <source>%1$@ (slot %2$ld, %n disks)</source>
        <comment>batchPlanTitle</comment>
        <extracomment>Builder: A title of the --batch plan: the player, its slot, its disks.</extracomment>
        <translation>
            <numerusform>%1$@ (Slot %2$ld, %n Disk)</numerusform>
            <numerusform>%1$@ (Slot %2$ld, %n Disks)</numerusform>
        </translation>
    </message>
    <message>
        <source>  Warning: %1$@</source>
        <comment>batchPlanWarning</comment>
        <extracomment>Builder: A warning of the --batch plan.</extracomment>
        <translation>  Warnung: %1$@</translation>
    </message>
    <message>
        <source>Skipped %1$@: %2$@</source>
        <comment>batchSkippedFile</comment>
        <extracomment>Builder: A file --batch does not use: its path and the reason.</extracomment>
        <translation>Übersprungen %1$@: %2$@</translation>
    </message>
    <message>
        <source>Made %1$ld, updated %2$ld, skipped %3$ld, failed %4$ld</source>
        <comment>batchSummary</comment>
        <extracomment>Builder: The summary of --batch: players made, updated, skipped and failed.</extracomment>
        <translation>Erstellt %1$ld, aktualisiert %2$ld, übersprungen %3$ld, fehlgeschlagen %4$ld</translation>
    </message>
    <message>
        <source>; stopped before %1$ld</source>
        <comment>batchSummaryStopped</comment>
        <extracomment>Builder: Part of the summary of --batch when it was stopped.</extracomment>
        <translation>; angehalten vor %1$ld</translation>
    </message>
    <message numerus="yes">
        <source> of %n players</source>
        <comment>batchSummaryOf</comment>
        <extracomment>Builder: Part of the summary of --batch: the number of players planned.</extracomment>
        <translation>
            <numerusform> von %n Player</numerusform>
            <numerusform> von %n Playern</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n files were not disk images or could not be read</source>
        <comment>batchSummaryFilesSkipped</comment>
        <extracomment>Builder: Part of the summary of --batch: files that were left out.</extracomment>
        <translation>
            <numerusform>; %n Datei war kein Disk-Image oder ließ sich nicht lesen</numerusform>
            <numerusform>; %n Dateien waren keine Disk-Images oder ließen sich nicht lesen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1$ld of %2$ld done</source>
        <comment>batchProgressDone</comment>
        <extracomment>Builder: The progress line of --batch: players done of all.</extracomment>
        <translation>%1$ld von %2$ld fertig</translation>
    </message>
    <message numerus="yes">
        <source>, %n failed</source>
        <comment>batchProgressFailed</comment>
        <extracomment>Builder: Part of the progress line of --batch.</extracomment>
        <translation>
            <numerusform>, %n fehlgeschlagen</numerusform>
            <numerusform>, %n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1$@ left</source>
        <comment>batchProgressLeft</comment>
        <extracomment>Builder: Part of the progress line of --batch: the time left, as 1:05.</extracomment>
        <translation>, noch %1$@</translation>
    </message>
    <message>
        <source>The option --inspect needs paths, not an empty text.</source>
        <comment>theOptionInspectNeedsPaths</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Option --inspect braucht Pfade, keinen leeren Text.</translation>
    </message>
    <message>
        <source>The option --inspect needs at least one disk image.</source>
        <comment>theOptionInspectNeedsAtLeast</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Option --inspect braucht mindestens ein Disk-Image.</translation>
    </message>
    <message>
        <source>Warning: the disk in the startup drive, &quot;%1$@&quot;, does not start: %2$@</source>
        <comment>warningTheDiskInTheStartup</comment>
        <extracomment>Builder: Printed by --export and --update; %1$@ is a file name, %2$@ the reason.</extracomment>
        <translation>Warnung: Die Disk im Startlaufwerk, „%1$@“, startet nicht: %2$@</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <comment>theNameIsNotValidUtf8</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Der Name ist kein gültiges UTF-8.</translation>
    </message>
    <message>
        <source>13-sector disk, contents not read</source>
        <comment>thirteenSectorDiskContentsNotRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>13-Sektor-Disk, Inhalt nicht gelesen</translation>
    </message>
    <message>
        <source>Track 0, sector 0 could not be read.</source>
        <comment>track0Sector0CouldNotBeRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Spur 0, Sektor 0 ließ sich nicht lesen.</translation>
    </message>
    <message>
        <source>Track 0, sector 0 holds no boot code.</source>
        <comment>track0Sector0HoldsNoBootCode</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Spur 0, Sektor 0 enthält keinen Startcode.</translation>
    </message>
    <message>
        <source>Tracks 0 to 2 are free for files: DOS is not on them.</source>
        <comment>tracks0To2AreFreeForFiles</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Spuren 0 bis 2 sind für Dateien frei: DOS steht nicht darauf.</translation>
    </message>
    <message>
        <source>DOS 3.3: boot code in track 0, sector 0 and DOS on tracks 0 to 2.</source>
        <comment>dos33BootCodeInTrack0</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>DOS 3.3: Startcode in Spur 0, Sektor 0 und DOS auf den Spuren 0 bis 2.</translation>
    </message>
    <message>
        <source>Whether an HFS volume starts is not judged.</source>
        <comment>whetherAnHfsVolumeStarts</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Ob ein HFS-Volume startet, wird nicht beurteilt.</translation>
    </message>
    <message>
        <source>GS/OS: boot code in block 0 and SYSTEM/START.GS.OS.</source>
        <comment>gsosBootCodeInBlock0</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>GS/OS: Startcode in Block 0 und SYSTEM/START.GS.OS.</translation>
    </message>
    <message>
        <source>This disk does not start: %1$@</source>
        <comment>thisDiskDoesNotStart</comment>
        <extracomment>Builder: The tool tip of the warning mark beside the disk in the startup drive; then the reason.</extracomment>
        <translation>Diese Disk startet nicht: %1$@</translation>
    </message>
    <message numerus="yes">
        <source>%n blocks free</source>
        <comment>diskBlocksFree</comment>
        <extracomment>Builder: A line of a disk row&apos;s tool tip: the free 512-byte blocks of its volume.</extracomment>
        <translation>
            <numerusform>%n Block frei</numerusform>
            <numerusform>%n Blöcke frei</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sectors free</source>
        <comment>diskSectorsFree</comment>
        <extracomment>Builder: A line of a disk row&apos;s tool tip: the free sectors of a DOS 3.3 disk.</extracomment>
        <translation>
            <numerusform>%n Sektor frei</numerusform>
            <numerusform>%n Sektoren frei</numerusform>
        </translation>
    </message>
    <message>
        <source>Starts: %1$@</source>
        <comment>diskStarts</comment>
        <translation>Startet: %1$@</translation>
    </message>
    <message>
        <source>Does not start: %1$@</source>
        <comment>diskDoesNotStart</comment>
        <translation>Startet nicht: %1$@</translation>
    </message>
    <message>
        <source>Use Disk Titles</source>
        <comment>useDiskTitles</comment>
        <extracomment>Builder: Edit menu command: names the player and its disks after the titles the disks carry.</extracomment>
        <translation>Disk-Titel verwenden</translation>
    </message>
    <message>
        <source>It was still running %1$ld seconds after the stop; its work was removed.</source>
        <comment>batchPlayerDidNotStop</comment>
        <extracomment>Builder: Why --batch reports a player that did not stop when it was stopped.</extracomment>
        <translation>Er lief %1$ld Sekunden nach dem Anhalten noch; seine Arbeit wurde entfernt.</translation>
    </message>
    <message>
        <source>Choose a Folder of Disk Images</source>
        <comment>chooseFolderOfDiskImages</comment>
        <extracomment>Builder: The title of the panel that chooses the collection folder of New Players from Folder.</extracomment>
        <translation>Ordner mit Disk-Images wählen</translation>
    </message>
    <message>
        <source>Choose Where the Players Go</source>
        <comment>chooseWhereThePlayersGo</comment>
        <extracomment>Builder: The title of the panel that chooses where New Players from Folder puts the players.</extracomment>
        <translation>Ordner für die Player wählen</translation>
    </message>
    <message>
        <source>There are no disk images in this folder.</source>
        <comment>noDiskImagesInFolder</comment>
        <extracomment>Builder: New Players from Folder found nothing to make.</extracomment>
        <translation>In diesem Ordner sind keine Disk-Images.</translation>
    </message>
    <message>
        <source>New Players from Folder…</source>
        <comment>newPlayersFromFolder</comment>
        <extracomment>Builder: File menu command: a player for every title in a folder of disk images.</extracomment>
        <translation>Neue Player aus Ordner …</translation>
    </message>
    <message>
        <source>Making the players…</source>
        <comment>makingPlayers</comment>
        <extracomment>Builder: Status of long work: the players of a folder&apos;s titles are being made.</extracomment>
        <translation>Player werden erstellt …</translation>
    </message>
    <message>
        <source>New Players from Folder</source>
        <comment>folderPlanWindowTitle</comment>
        <extracomment>Builder: The title of the window that shows the plan of New Players from Folder.</extracomment>
        <translation>Neue Player aus Ordner</translation>
    </message>
    <message>
        <source>Players for the disk images in “%1$@”, made in “%2$@”:</source>
        <comment>folderPlanHeading</comment>
        <extracomment>Builder: Above the plan of New Players from Folder. folder: runtime text; keep its placeholder; output: runtime text; keep its placeholder</extracomment>
        <translation>Player für die Disk-Images in „%1$@“, erstellt in „%2$@“:</translation>
    </message>
    <message>
        <source>Update players that are already there</source>
        <comment>folderPlanReplace</comment>
        <extracomment>Builder: A choice of New Players from Folder: players already there are updated instead of skipped.</extracomment>
        <translation>Vorhandene Player aktualisieren</translation>
    </message>
    <message>
        <source>Make Players</source>
        <comment>folderPlanMake</comment>
        <extracomment>Builder: The button of the plan of New Players from Folder that makes the players.</extracomment>
        <translation>Player erstellen</translation>
    </message>
    <message>
        <source>exists, will be updated</source>
        <comment>folderPlanReplaced</comment>
        <extracomment>Builder: The plan of New Players from Folder: this title&apos;s player is there and is replaced.</extracomment>
        <translation>vorhanden, wird aktualisiert</translation>
    </message>
    <message>
        <source>exists, skipped</source>
        <comment>folderPlanExists</comment>
        <extracomment>Builder: The plan of New Players from Folder: this title&apos;s player is there and is left.</extracomment>
        <translation>vorhanden, wird übersprungen</translation>
    </message>
    <message>
        <source>Title</source>
        <comment>folderPlanTitle</comment>
        <extracomment>Builder: A column of the plan of New Players from Folder.</extracomment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Disks</source>
        <comment>folderPlanDisks</comment>
        <extracomment>Builder: A column of the plan of New Players from Folder: the disk images, in order.</extracomment>
        <translation>Disks</translation>
    </message>
    <message>
        <source>Slot</source>
        <comment>folderPlanSlot</comment>
        <extracomment>Builder: A column of the plan of New Players from Folder: the slot the player starts from.</extracomment>
        <translation>Slot</translation>
    </message>
    <message>
        <source>Notes</source>
        <comment>folderPlanNotes</comment>
        <extracomment>Builder: A column of the plan of New Players from Folder: warnings and existing players.</extracomment>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>The option %1$@ needs a file name ending in .json, not &quot;%2$@&quot;.</source>
        <comment>theOptionNeedsAJsonFileName</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht einen Dateinamen auf .json, nicht „%2$@“.</translation>
    </message>
    <message>
        <source>Batch (%1$@ also takes %2$@ and %3$@):</source>
        <comment>batchOptions</comment>
        <extracomment>Builder: The heading of the --batch options. batch: the option word; settings: option words; last: an option word; keep the placeholders</extracomment>
        <translation>Stapel (%1$@ nimmt auch %2$@ und %3$@):</translation>
    </message>
    <message>
        <source>DISK</source>
        <comment>valueDisk</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>DISK</translation>
    </message>
    <message>
        <source>DISK...</source>
        <comment>valueDisks</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>DISK...</translation>
    </message>
    <message>
        <source>TEMPLATE.app</source>
        <comment>valueTemplate</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>VORLAGE.app</translation>
    </message>
    <message>
        <source>PLAYER.app</source>
        <comment>valuePlayer</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>PLAYER.app</translation>
    </message>
    <message>
        <source>KIND</source>
        <comment>valueKind</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: the kind of a blank disk.</extracomment>
        <translation>ART</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <comment>valueFormat</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: the format of a blank disk.</extracomment>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>PATH</source>
        <comment>valuePath</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>PFAD</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <comment>valueFolder</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: the folder of a collection.</extracomment>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>OUT</source>
        <comment>valueOutputFolder</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: the folder the players go to.</extracomment>
        <translation>ZIEL</translation>
    </message>
    <message>
        <source>N</source>
        <comment>valueNumber</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: a number.</extracomment>
        <translation>N</translation>
    </message>
    <message>
        <source>FILE.json</source>
        <comment>valueReportFile</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>DATEI.json</translation>
    </message>
    <message>
        <source>TEXT</source>
        <comment>valueText</comment>
        <extracomment>Builder: The name of a value in --help.</extracomment>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>A,B,C</source>
        <comment>valueDriveCounts</comment>
        <extracomment>Builder: The name of a value in --help: three drive counts.</extracomment>
        <translation>A,B,C</translation>
    </message>
    <message>
        <source>D:S:N</source>
        <comment>valueMount</comment>
        <extracomment>Builder: The name of a value in --help: disk, slot and drive.</extracomment>
        <translation>D:S:N</translation>
    </message>
    <message>
        <source>SPEED</source>
        <comment>valueSpeed</comment>
        <extracomment>Builder: The name of a value in --help.</extracomment>
        <translation>TEMPO</translation>
    </message>
    <message>
        <source>KB</source>
        <comment>valueKilobytes</comment>
        <extracomment>Builder: The name of a value in --help: kilobytes.</extracomment>
        <translation>KB</translation>
    </message>
    <message>
        <source>IMAGE</source>
        <comment>valueImage</comment>
        <extracomment>Builder: The name of a value in --help: a picture file.</extracomment>
        <translation>BILD</translation>
    </message>
    <message>
        <source>NAME</source>
        <comment>valueName</comment>
        <extracomment>Builder: The name of a value in --help: the player&apos;s name.</extracomment>
        <translation>NAME</translation>
    </message>
    <message>
        <source>DIR</source>
        <comment>valueSnapshotFolder</comment>
        <extracomment>Builder: The name of a value in --help: a snapshot folder.</extracomment>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <comment>valueSettings</comment>
        <extracomment>Builder: Stands for the settings in the usage lines of --help.</extracomment>
        <translation>EINSTELLUNGEN</translation>
    </message>
    <message>
        <source>%1$@ or %2$@</source>
        <comment>memoryChoices</comment>
        <extracomment>Builder: Formatted message. sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder</extracomment>
        <translation>%1$@ oder %2$@</translation>
    </message>
    <message>
        <source>the startup slot: %1$@ or %2$@</source>
        <comment>theStartupSlot56Or</comment>
        <extracomment>Builder: Formatted message. slots: runtime text; keep its placeholder; last: runtime text; keep its placeholder</extracomment>
        <translation>der Start-Slot: %1$@ oder %2$@</translation>
    </message>
    <message>
        <source>remove the player&apos;s startup snapshot (%1$@ only)</source>
        <comment>removeThePlayersStartupSnapshotUpdate</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>den Start-Schnappschuss des Players entfernen (nur %1$@)</translation>
    </message>
    <message>
        <source>three drive counts A,B,C (0-%1$@, 0-%2$@, 0-%3$@)</source>
        <comment>threeDriveCountsABC02</comment>
        <extracomment>Builder: Formatted message. Each placeholder is the most drives of slot 6, 5 and 7; keep them</extracomment>
        <translation>drei Laufwerkszahlen A,B,C (0–%1$@, 0–%2$@, 0–%3$@)</translation>
    </message>
    <message>
        <source>drive counts of slot 6 (0-%1$@), slot 5 (0-%2$@), slot 7 (0-%3$@)</source>
        <comment>driveCountsOfSlot602</comment>
        <extracomment>Builder: Formatted message. Each placeholder is the most drives of slot 6, 5 and 7; keep them</extracomment>
        <translation>Laufwerke in Slot 6 (0–%1$@), Slot 5 (0–%2$@), Slot 7 (0–%3$@)</translation>
    </message>
    <message>
        <source>An updated player keeps its own speed unless one is chosen above; it takes the expansion RAM and full screen set here.</source>
        <comment>folderPlanUpdateNote</comment>
        <extracomment>Builder: Below the choice of New Players from Folder to update existing players: which settings an update changes.</extracomment>
        <translation>Ein aktualisierter Player behält sein eigenes Tempo, außer oben ist eines gewählt; RAM-Erweiterung und Vollbild erhält er wie hier eingestellt.</translation>
    </message>
    <message>
        <source>Every player</source>
        <comment>folderPlanEveryPlayer</comment>
        <extracomment>Builder: The title of the settings every player of New Players from Folder shares.</extracomment>
        <translation>Für jeden Player</translation>
    </message>
    <message>
        <source>As the disks suit (1.0 or 2.8 MHz)</source>
        <comment>folderPlanSpeedAsDisksSuit</comment>
        <extracomment>Builder: The first speed of New Players from Folder: each title&apos;s disks pick its speed.</extracomment>
        <translation>Wie es zu den Disketten passt (1,0 oder 2,8 MHz)</translation>
    </message>
    <message>
        <source>As the disks suit: 1.0 MHz for a title that starts from a 5.25-inch disk, 2.8 MHz for a 3.5-inch or hard disk.</source>
        <comment>folderPlanSpeedHint</comment>
        <extracomment>Builder: The tip of the speed of New Players from Folder.</extracomment>
        <translation>Wie es zu den Disketten passt: 1,0 MHz für einen Titel, der von einer 5,25-Zoll-Diskette startet, 2,8 MHz für eine 3,5-Zoll-Diskette oder Festplatte.</translation>
    </message>
    <message>
        <source>Warning: &quot;%1$@&quot; is packed as it is, but its content shows no disk image: %2$@</source>
        <comment>warningPackedAsItIs</comment>
        <extracomment>Builder: Printed when a disk named on the command line is packed although its content shows no disk image; %1$@ is the file, %2$@ why.</extracomment>
        <translation>Warnung: „%1$@“ wird so verpackt, wie es ist, aber sein Inhalt zeigt kein Disk-Image: %2$@</translation>
    </message>
    <message>
        <source>Not a disk image: %1$@</source>
        <comment>notADiskImageBecause</comment>
        <extracomment>Builder: Why a file is taken for no disk image; %1$@ is the reason.</extracomment>
        <translation>Kein Disk-Image: %1$@</translation>
    </message>
    <message>
        <source>it cannot be read (%1$@).</source>
        <comment>itCannotBeRead</comment>
        <extracomment>Builder: Why a file is no disk image; %1$@ is the system&apos;s reason.</extracomment>
        <translation>es lässt sich nicht lesen (%1$@).</translation>
    </message>
    <message>
        <source>it is not a regular file.</source>
        <comment>itIsNotARegularFile</comment>
        <extracomment>Builder: Why a file is no disk image.</extracomment>
        <translation>es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>it is empty.</source>
        <comment>itIsEmpty</comment>
        <extracomment>Builder: Why a file is no disk image.</extracomment>
        <translation>es ist leer.</translation>
    </message>
    <message>
        <source>its 2IMG header does not hold together.</source>
        <comment>its2ImgHeaderDoesNotHold</comment>
        <extracomment>Builder: Why a file is no disk image.</extracomment>
        <translation>sein 2IMG-Kopf ist nicht stimmig.</translation>
    </message>
    <message>
        <source>%1$ld bytes are not 35 to 40 whole NIB tracks.</source>
        <comment>bytesAreNotWholeNibTracks</comment>
        <extracomment>Builder: Why a file is no disk image; %1$ld is its size in bytes.</extracomment>
        <translation>%1$ld Bytes sind nicht 35 bis 40 ganze NIB-Spuren.</translation>
    </message>
    <message>
        <source>%1$ld bytes are not whole 512-byte blocks.</source>
        <comment>bytesAreNotWholeBlocks</comment>
        <extracomment>Builder: Why a file is no disk image; %1$ld is its size in bytes.</extracomment>
        <translation>%1$ld Bytes sind keine ganzen 512-Byte-Blöcke.</translation>
    </message>
    <message>
        <source>%1$ld bytes are no floppy&apos;s size and not whole 512-byte blocks past 800 KB.</source>
        <comment>bytesAreNoFloppySize</comment>
        <extracomment>Builder: Why a file is no disk image; %1$ld is its size in bytes.</extracomment>
        <translation>%1$ld Bytes sind keine Diskettengröße und keine ganzen 512-Byte-Blöcke über 800 KB.</translation>
    </message>
    <message>
        <source>Save cancelled: the player was not changed.</source>
        <comment>saveCancelled</comment>
        <extracomment>Builder: The line under the form after a save was cancelled; the edits are still in the form.</extracomment>
        <translation>Speichern abgebrochen: Der Player wurde nicht verändert.</translation>
    </message>
    <message>
        <source>Cancelled: no player was created.</source>
        <comment>createCancelled</comment>
        <extracomment>Builder: The line under the form after creating a player was cancelled.</extracomment>
        <translation>Abgebrochen: Es wurde kein Player erstellt.</translation>
    </message>
    <message>
        <source>Could not create player</source>
        <comment>couldNotCreatePlayer</comment>
        <extracomment>Builder: The heading of the alert when a new or temporary player could not be made.</extracomment>
        <translation>Player konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Could not save changes</source>
        <comment>couldNotSaveChanges</comment>
        <extracomment>Builder: The heading of the alert when the changes to an opened player could not be saved.</extracomment>
        <translation>Änderungen konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Could not open player</source>
        <comment>couldNotOpenPlayer</comment>
        <extracomment>Builder: The heading of the alert when a player could not be opened.</extracomment>
        <translation>Player konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1$@?</source>
        <comment>saveChangesTo</comment>
        <extracomment>Builder: Question before edits of an opened player are given up; %1$@ is the player&apos;s file name.</extracomment>
        <translation>Möchten Sie die Änderungen an %1$@ speichern?</translation>
    </message>
    <message>
        <source>Do you want to create the player “%1$@” first?</source>
        <comment>createPlayerFirst</comment>
        <extracomment>Builder: Question before a new player that was never saved is given up; %1$@ is its name.</extracomment>
        <translation>Möchten Sie den Player „%1$@“ zuerst erstellen?</translation>
    </message>
    <message>
        <source>Your changes are lost if you don&apos;t save them.</source>
        <comment>changesLostUnlessSaved</comment>
        <extracomment>Builder: Below the question whether to save changes.</extracomment>
        <translation>Ihre Änderungen gehen verloren, wenn Sie sie nicht speichern.</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <comment>dontSave</comment>
        <extracomment>Builder: Button of the question whether to save changes: gives them up.</extracomment>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>cancelUnsaved</comment>
        <extracomment>Builder: Button of the question whether to save changes: keeps everything as it is.</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Warning: &quot;%1$@&quot; was written as a .%2$@ image, which its name does not say.</source>
        <comment>warningWasWrittenAsImage</comment>
        <extracomment>Builder: Formatted message. path: runtime text; keep its placeholder; extension: runtime text; keep its placeholder</extracomment>
        <translation>Warnung: „%1$@“ wurde als .%2$@-Abbild geschrieben, was sein Name nicht sagt.</translation>
    </message>
    <message>
        <source>Track 0 cannot be read.</source>
        <comment>track0CannotBeRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Spur 0 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1$@ was taken out of %2$@.</source>
        <comment>diskTakenOutOfDrive</comment>
        <extracomment>Builder: The line under the form when a disk is put into a drive another disk was in; %1$@ is that other disk&apos;s name, %2$@ the drive.</extracomment>
        <translation>%1$@ wurde aus %2$@ genommen.</translation>
    </message>
    <message>
        <source>The option %1$@ takes its value as the next argument, not after &quot;=&quot; as in %2$@.</source>
        <comment>theOptionTakesItsValueAsTheNext</comment>
        <extracomment>Builder: Formatted message. option: runtime text, an option word; keep its placeholder; argument: runtime text, the option word joined to a value by &quot;=&quot;; keep its placeholder</extracomment>
        <translation>Die Option %1$@ nimmt ihren Wert als nächstes Argument, nicht nach „=“ wie in %2$@.</translation>
    </message>
    <message>
        <source>Unknown option %1$@. Did you mean %2$@?</source>
        <comment>unknownOptionDidYouMean</comment>
        <extracomment>Builder: Formatted message. option: runtime text, the unknown argument; keep its placeholder; nearest: runtime text, the option word it is closest to; keep its placeholder</extracomment>
        <translation>Unbekannte Option %1$@. Meinten Sie %2$@?</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot;</source>
        <comment>quotedIgnoredArgument</comment>
        <extracomment>Builder: Formatted message. One argument the window ignores, in the quotes of the language. argument: runtime text; keep its placeholder</extracomment>
        <translation>„%1$@“</translation>
    </message>
    <message>
        <source>brindle: the window ignores %1$@; see brindle --help for the command line.</source>
        <comment>theWindowIgnores</comment>
        <extracomment>Builder: Formatted message. arguments: runtime text, the ignored arguments, each in quotes, joined by commas; keep its placeholder</extracomment>
        <translation>brindle: das Fenster übergeht %1$@; die Befehlszeile beschreibt brindle --help.</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>helpMenu</comment>
        <extracomment>Builder: The Help menu&apos;s title.</extracomment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Brindle Help</source>
        <comment>brindleHelp</comment>
        <extracomment>Builder: Help menu command: opens the manual.</extracomment>
        <translation>Brindle-Hilfe</translation>
    </message>
    <message>
        <source>Replace</source>
        <comment>replace</comment>
        <extracomment>Builder: The button that replaces an existing file chosen in a save panel.</extracomment>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>%1$@ already exists in the folder %2$@.
Do you want to replace it?</source>
        <comment>alreadyExistsInTheFolder</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; folder: runtime text; keep their placeholders</extracomment>
        <translation>„%1$@“ ist im Ordner „%2$@“ bereits vorhanden.
Möchten Sie es ersetzen?</translation>
    </message>
    <message>
        <source>The disks carry different titles: %1$@.</source>
        <comment>theDisksCarryDifferentTitles</comment>
        <extracomment>Builder: A warning of a batch plan; %1$@ is the disks&apos; titles, each in quotes, separated by commas.</extracomment>
        <translation>Die Disks tragen verschiedene Titel: %1$@.</translation>
    </message>
    <message>
        <source>An alternate dump of &quot;%1$@&quot;.</source>
        <comment>anAlternateDumpOf</comment>
        <extracomment>Builder: Why --batch leaves out a file; %1$@ is the file name of the dump it uses.</extracomment>
        <translation>Ein anderer Dump von „%1$@“.</translation>
    </message>
    <message>
        <source>a player of every dump ([a], [cr]...), not only the best one</source>
        <comment>aPlayerOfEveryDump</comment>
        <extracomment>Builder: What the --all-dumps option of --batch means.</extracomment>
        <translation>ein Player für jeden Dump ([a], [cr] …), nicht nur für den besten</translation>
    </message>
    <message numerus="yes">
        <source>; %n alternate dumps were left out</source>
        <comment>batchSummaryDumpsLeftOut</comment>
        <extracomment>Builder: Part of the summary of --batch: dumps left out because a better dump of the same disk was used.</extracomment>
        <translation>
            <numerusform>; %n andere Fassung wurde ausgelassen</numerusform>
            <numerusform>; %n andere Fassungen wurden ausgelassen</numerusform>
        </translation>
    </message>
    <message>
        <source>Error:</source>
        <comment>inspectError</comment>
        <extracomment>Builder: A label of the --inspect view.</extracomment>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>Title:</source>
        <comment>inspectTitle</comment>
        <extracomment>Builder: A label of the --inspect view: the title of the disk&apos;s software.</extracomment>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Side:</source>
        <comment>inspectSide</comment>
        <extracomment>Builder: A label of the --inspect view: which disk or side of a set this one is.</extracomment>
        <translation>Seite:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <comment>inspectKind</comment>
        <extracomment>Builder: A label of the --inspect view: the kind of disk and the slot it starts from.</extracomment>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Image:</source>
        <comment>inspectImage</comment>
        <extracomment>Builder: A label of the --inspect view: the disk image&apos;s container format.</extracomment>
        <translation>Abbild:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>inspectComment</comment>
        <extracomment>Builder: A label of the --inspect view: the comment of a 2IMG image.</extracomment>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>File system:</source>
        <comment>inspectFileSystem</comment>
        <extracomment>Builder: A label of the --inspect view.</extracomment>
        <translation>Dateisystem:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <comment>inspectVolume</comment>
        <extracomment>Builder: A label of the --inspect view: the name of the disk&apos;s volume.</extracomment>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>Files:</source>
        <comment>inspectFiles</comment>
        <extracomment>Builder: A label of the --inspect view: the files in every folder of the disk.</extracomment>
        <translation>Dateien:</translation>
    </message>
    <message>
        <source>Top folder:</source>
        <comment>inspectTopFolder</comment>
        <extracomment>Builder: A label of the --inspect view: the names in the disk&apos;s top folder (a DOS 3.3 catalog too).</extracomment>
        <translation>Oberster Ordner:</translation>
    </message>
    <message>
        <source>Free space:</source>
        <comment>inspectFreeSpace</comment>
        <extracomment>Builder: A label of the --inspect view.</extracomment>
        <translation>Freier Platz:</translation>
    </message>
    <message>
        <source>Starts:</source>
        <comment>inspectStarts</comment>
        <extracomment>Builder: A label of the --inspect view: whether the disk starts the machine.</extracomment>
        <translation>Startet:</translation>
    </message>
    <message>
        <source>Why not:</source>
        <comment>inspectWhyNot</comment>
        <extracomment>Builder: A label of the --inspect view: why a disk does not start, or why that cannot be told.</extracomment>
        <translation>Warum nicht:</translation>
    </message>
    <message>
        <source>Damaged sectors:</source>
        <comment>inspectDamagedSectors</comment>
        <extracomment>Builder: A label of the --inspect view: sectors that failed their checksum or were never found.</extracomment>
        <translation>Beschädigte Sektoren:</translation>
    </message>
    <message>
        <source>Note:</source>
        <comment>inspectNote</comment>
        <extracomment>Builder: A label of the --inspect view: why the contents were not read.</extracomment>
        <translation>Hinweis:</translation>
    </message>
    <message>
        <source>5.25-inch floppy</source>
        <comment>inspectKindFloppy525</comment>
        <extracomment>Builder: The kind of a disk in the --inspect view.</extracomment>
        <translation>5,25-Zoll-Diskette</translation>
    </message>
    <message>
        <source>3.5-inch floppy</source>
        <comment>inspectKindFloppy35</comment>
        <extracomment>Builder: The kind of a disk in the --inspect view.</extracomment>
        <translation>3,5-Zoll-Diskette</translation>
    </message>
    <message>
        <source>hard disk</source>
        <comment>inspectKindHardDisk</comment>
        <extracomment>Builder: The kind of a disk in the --inspect view.</extracomment>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>raw sectors</source>
        <comment>inspectRawSectors</comment>
        <extracomment>Builder: The container of a disk image in the --inspect view: sectors one after another, no header.</extracomment>
        <translation>rohe Sektoren</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>inspectUnknownFileSystem</comment>
        <extracomment>Builder: The file system of a disk in the --inspect view, when none is recognised.</extracomment>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1$@ of %2$@</source>
        <comment>inspectFreeOfTotal</comment>
        <extracomment>Builder: Free space in the --inspect view. free: a size; total: a size; keep the placeholders</extracomment>
        <translation>%1$@ von %2$@</translation>
    </message>
    <message>
        <source>not known</source>
        <comment>inspectStartsNotKnown</comment>
        <extracomment>Builder: Whether a disk starts, in the --inspect view, when it cannot be told.</extracomment>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>yes</source>
        <comment>inspectStartsYes</comment>
        <extracomment>Builder: Whether a disk starts, in the --inspect view.</extracomment>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <comment>inspectStartsNo</comment>
        <extracomment>Builder: Whether a disk starts, in the --inspect view.</extracomment>
        <translation>nein</translation>
    </message>
    <message numerus="yes">
        <source>%n with a failed checksum</source>
        <comment>inspectBadSectors</comment>
        <extracomment>Builder: Damaged sectors in the --inspect view. count: numeric value</extracomment>
        <translation>
            <numerusform>%n mit falscher Prüfsumme</numerusform>
            <numerusform>%n mit falscher Prüfsumme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n never found</source>
        <comment>inspectMissingSectors</comment>
        <extracomment>Builder: Damaged sectors in the --inspect view. count: numeric value</extracomment>
        <translation>
            <numerusform>%n nie gefunden</numerusform>
            <numerusform>%n nie gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <comment>inspectAndMore</comment>
        <extracomment>Builder: After the names the --inspect view lists of a folder. count: numeric value</extracomment>
        <translation>
            <numerusform>… und %n weiterer</numerusform>
            <numerusform>… und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>%1$@ (slot %2$ld)</source>
        <comment>inspectKindInSlot</comment>
        <extracomment>Builder: The kind of a disk and the slot it starts from, in the --inspect view. kind: runtime text; slot: numeric value; keep the placeholders</extracomment>
        <translation>%1$@ (Slot %2$ld)</translation>
    </message>
    <message>
        <source>%1$@ MB</source>
        <comment>inspectMegabytes</comment>
        <extracomment>Builder: A size in the --inspect view. size: a number; keep the placeholder</extracomment>
        <translation>%1$@ MB</translation>
    </message>
    <message>
        <source>%1$@ KB</source>
        <comment>inspectKilobytes</comment>
        <extracomment>Builder: A size in the --inspect view. size: a number; keep the placeholder</extracomment>
        <translation>%1$@ KB</translation>
    </message>
    <message>
        <source>The name &quot;%1$@&quot; is not valid UTF-8, so it cannot be read; rename the file to read it.</source>
        <comment>theNameIsNotValidUtf8SoIt</comment>
        <extracomment>Builder: Formatted message. name: runtime text; keep its placeholder</extracomment>
        <translation>Der Name „%1$@“ ist kein gültiges UTF-8 und kann daher nicht gelesen werden; benennen Sie die Datei um, um sie zu lesen.</translation>
    </message>
    <message>
        <source>(what is on each disk; JSON lines when piped or with --json)</source>
        <comment>whatIsOnEachDiskJsonLines</comment>
        <extracomment>Builder: The remark after the usage line of --inspect in --help.</extracomment>
        <translation>(was auf jeder Disk ist; JSON-Zeilen in eine Pipe oder mit --json)</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <comment>openOutputFolder</comment>
        <extracomment>Builder: The button of the summary of New Players from Folder that opens the folder of the players.</extracomment>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Making “%1$@”…</source>
        <comment>makingTitle</comment>
        <extracomment>Builder: Status of long work: the player of this title is being made. title: runtime text; keep its placeholder</extracomment>
        <translation>„%1$@“ wird erstellt …</translation>
    </message>
    <message>
        <source>%1$ld of %2$ld</source>
        <comment>workCountOf</comment>
        <extracomment>Builder: The progress of New Players from Folder: players done of all. done: numeric value; total: numeric value</extracomment>
        <translation>%1$ld von %2$ld</translation>
    </message>
    <message>
        <source>The selected title in full: its disks and every note.</source>
        <comment>folderPlanDetailsHint</comment>
        <extracomment>Builder: The tip of the pane below the plan of New Players from Folder that shows the selected row in full.</extracomment>
        <translation>Der ausgewählte Titel vollständig: seine Disks und alle Hinweise.</translation>
    </message>
    <message>
        <source>Another title is named “%1$@” too: rename one of them.</source>
        <comment>folderPlanSameName</comment>
        <extracomment>Builder: The plan of New Players from Folder: two titles were given one name. name: runtime text; keep its placeholder</extracomment>
        <translation>Ein anderer Titel heißt ebenfalls „%1$@“: Benennen Sie einen der beiden um.</translation>
    </message>
    <message>
        <source>Enter a shorter name: this one is too long for a file name.</source>
        <comment>folderPlanNameTooLong</comment>
        <extracomment>Builder: The plan of New Players from Folder refuses a title&apos;s new name.</extracomment>
        <translation>Geben Sie einen kürzeren Namen ein: Dieser ist für einen Dateinamen zu lang.</translation>
    </message>
    <message>
        <source>The option %1$@ needs a name ending in .app, .zip or .dmg, not &quot;%2$@&quot;.</source>
        <comment>theOptionNeedsANameEndingAppZipDmg</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht einen Namen auf .app, .zip oder .dmg, nicht „%2$@“.</translation>
    </message>
    <message>
        <source>NAME.app|NAME.zip|NAME.dmg</source>
        <comment>valueOutputWithDiskImage</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>NAME.app|NAME.zip|NAME.dmg</translation>
    </message>
    <message>
        <source>ARCHIVE.zip|ARCHIVE.dmg</source>
        <comment>valueArchiveOrDiskImage</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>ARCHIV.zip|ARCHIV.dmg</translation>
    </message>
    <message>
        <source>disk images (.dmg) instead of .app bundles</source>
        <comment>diskImagesInsteadOfApp</comment>
        <extracomment>Builder: What the --dmg option of --batch means.</extracomment>
        <translation>Disk-Images (.dmg) statt .app-Bundles</translation>
    </message>
    <message>
        <source>The option %1$@ needs an archive name ending in .zip or .dmg, not &quot;%2$@&quot;.</source>
        <comment>theOptionNeedsAnArchiveOrDiskImageName</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>Die Option %1$@ braucht einen Archivnamen auf .zip oder .dmg, nicht „%2$@“.</translation>
    </message>
    <message>
        <source>Zip archive</source>
        <comment>zipArchiveType</comment>
        <extracomment>Builder: A file type of the Create Player save panel: the player as a zip archive.</extracomment>
        <translation>Zip-Archiv</translation>
    </message>
    <message>
        <source>Disk image</source>
        <comment>diskImageType</comment>
        <extracomment>Builder: A file type of the save panels: the player as a Mac disk image.</extracomment>
        <translation>Disk-Image</translation>
    </message>
    <message>
        <source>Disk image created: %1$@</source>
        <comment>diskImageCreatedAt</comment>
        <extracomment>Builder: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Disk-Image erstellt: %1$@</translation>
    </message>
    <message>
        <source>Could not make disk image</source>
        <comment>couldNotMakeDiskImage</comment>
        <extracomment>Builder: The heading of the alert when a disk image of the opened player could not be made.</extracomment>
        <translation>Disk-Image konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Share as Disk Image…</source>
        <comment>shareAsDiskImage</comment>
        <extracomment>Builder: File menu command: a disk image (.dmg) of the opened player, to give to a Mac person.</extracomment>
        <translation>Als Disk-Image weitergeben …</translation>
    </message>
    <message>
        <source>App (.app)</source>
        <comment>folderPlanOutputApp</comment>
        <extracomment>Builder: A choice of New Players from Folder&apos;s output kind: each player is written as an app bundle.</extracomment>
        <translation>App (.app)</translation>
    </message>
    <message>
        <source>Zip archive (.zip)</source>
        <comment>folderPlanOutputZip</comment>
        <extracomment>Builder: A choice of New Players from Folder&apos;s output kind: each player is written as a zip archive.</extracomment>
        <translation>Zip-Archiv (.zip)</translation>
    </message>
    <message>
        <source>Disk image (.dmg)</source>
        <comment>folderPlanOutputDiskImage</comment>
        <extracomment>Builder: A choice of New Players from Folder&apos;s output kind: each player is written as a Mac disk image.</extracomment>
        <translation>Disk-Image (.dmg)</translation>
    </message>
    <message>
        <source>Write each player as:</source>
        <comment>folderPlanOutputKind</comment>
        <extracomment>Builder: The label of New Players from Folder&apos;s output kind: an app, a zip archive or a disk image.</extracomment>
        <translation>Jeden Player schreiben als:</translation>
    </message>
</context>
<context>
    <name>Common</name>
    <message>
        <source>Close</source>
        <comment>close</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Continue…</source>
        <comment>continueAction</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Fortfahren …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>cancel</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>5.25-inch</source>
        <comment>floppy525Type</comment>
        <extracomment>Floppy drive size used in a UI label. Preserve the numeric size.</extracomment>
        <translation>5,25-Zoll</translation>
    </message>
    <message>
        <source>3.5-inch</source>
        <comment>floppy35Type</comment>
        <extracomment>Floppy drive size used in a UI label. Preserve the numeric size.</extracomment>
        <translation>3,5-Zoll</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>save</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Quit</source>
        <comment>quit</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>File</source>
        <comment>file</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>IconEncoder</name>
    <message>
        <source>Could not encode icon.</source>
        <comment>couldNotEncodeIcon</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>Das Symbol konnte nicht codiert werden.</translation>
    </message>
    <message>
        <source>The icon image is invalid.</source>
        <comment>theIconImageIsInvalid</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>Das Symbolbild ist ungültig.</translation>
    </message>
    <message>
        <source>The icon image is too large. Choose a picture of at most 200 megapixels.</source>
        <comment>theIconImageIsTooLarge</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>Das Symbolbild ist zu groß. Wählen Sie ein Bild mit höchstens 200 Megapixeln.</translation>
    </message>
    <message>
        <source>The icon image is too large for its format. Choose a JPEG or PNG picture, or one of at most 16 megapixels.</source>
        <comment>theIconImageIsTooLargeForItsFormat</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>Das Symbolbild ist für sein Format zu groß. Wählen Sie ein JPEG- oder PNG-Bild oder eines mit höchstens 16 Megapixeln.</translation>
    </message>
    <message>
        <source>The icon image &quot;%1$@&quot; is invalid: it is not a picture, or it is damaged.</source>
        <comment>theIconImageFileIsInvalid</comment>
        <extracomment>IconEncoder: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Das Symbolbild „%1$@“ ist ungültig: Es ist kein Bild oder es ist beschädigt.</translation>
    </message>
</context>
<context>
    <name>IconPicker</name>
    <message>
        <source>Choose Local Image…</source>
        <comment>chooseLocalImage</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Lokales Bild wählen …</translation>
    </message>
    <message>
        <source>Images</source>
        <comment>imageFiles</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Choose Player Icon</source>
        <comment>choosePlayerIcon</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Player-Symbol wählen</translation>
    </message>
    <message>
        <source>Search</source>
        <comment>search</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Drag to position the square crop.</source>
        <comment>dragToPositionTheSquareCrop</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Ziehen Sie den Ausschnitt zurecht.</translation>
    </message>
    <message>
        <source>Click an image result, or choose a local image.</source>
        <comment>clickAnImageResultOrChoose</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Klicken Sie auf ein Suchergebnis oder wählen Sie ein lokales Bild.</translation>
    </message>
    <message>
        <source>Use This Crop</source>
        <comment>useThisCrop</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Diesen Ausschnitt verwenden</translation>
    </message>
    <message>
        <source>Search unavailable. Try again or choose a local image.</source>
        <comment>searchUnavailableTryAgainOrChoose</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Suche nicht verfügbar. Versuchen Sie es erneut oder wählen Sie ein lokales Bild.</translation>
    </message>
    <message>
        <source>Searching for images…</source>
        <comment>searchingForImages</comment>
        <extracomment>Empty image-search grid while results load.</extracomment>
        <translation>Bilder werden gesucht …</translation>
    </message>
    <message>
        <source>If no images appear, try another search or choose a local image.</source>
        <comment>ifNoImagesAppearTryAnother</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Erscheinen keine Bilder, suchen Sie anders oder wählen Sie ein lokales Bild.</translation>
    </message>
    <message>
        <source>Select image %1$ld</source>
        <comment>selectImage</comment>
        <extracomment>Accessibility label for an image-search result, numbered from one.</extracomment>
        <translation>Bild %1$ld auswählen</translation>
    </message>
    <message>
        <source>Loading selected image…</source>
        <comment>loadingSelectedImage</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Ausgewähltes Bild wird geladen …</translation>
    </message>
    <message>
        <source>Could not load that image. Try another result or a local file.</source>
        <comment>couldNotLoadThatImageTry</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Dieses Bild konnte nicht geladen werden. Versuchen Sie ein anderes Ergebnis oder eine lokale Datei.</translation>
    </message>
    <message>
        <source>Drag and zoom, then use this crop.</source>
        <comment>dragAndZoomThenUseThis</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Ziehen und zoomen Sie, dann verwenden Sie diesen Ausschnitt.</translation>
    </message>
    <message>
        <source>Choose an image first.</source>
        <comment>chooseAnImageFirst</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie zuerst ein Bild.</translation>
    </message>
    <message>
        <source>Select an image to crop</source>
        <comment>selectAnImageToCrop</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Bild zum Zuschneiden</translation>
    </message>
    <message>
        <source>Apple 2gs game %1$@</source>
        <comment>apple2GsGame</comment>
        <extracomment>IconPicker: Formatted message. searchName: runtime text; keep its placeholder</extracomment>
        <translation>Apple 2gs Spiel %1$@</translation>
    </message>
    <message>
        <source>Searching images on %1$@…</source>
        <comment>searchingImagesOn</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>Bilder werden auf %1$@ gesucht …</translation>
    </message>
    <message>
        <source>the web engine could not be started</source>
        <comment>theWebEngineCouldNotStart</comment>
        <extracomment>IconPicker: Why the image search is unavailable, inside &quot;Search unavailable: %1$@.&quot;</extracomment>
        <translation>die Web-Engine konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>there is no network connection</source>
        <comment>thereIsNoNetworkConnection</comment>
        <extracomment>IconPicker: Why the image search is unavailable, inside &quot;Search unavailable: %1$@.&quot;</extracomment>
        <translation>es besteht keine Netzwerkverbindung</translation>
    </message>
    <message>
        <source>%1$@ could not be found</source>
        <comment>serviceCouldNotBeFound</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>%1$@ wurde nicht gefunden</translation>
    </message>
    <message>
        <source>%1$@ refused the connection</source>
        <comment>serviceRefusedTheConnection</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>%1$@ hat die Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>%1$@ did not answer in time</source>
        <comment>serviceDidNotAnswerInTime</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>%1$@ hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the certificate of %1$@ is not trusted</source>
        <comment>theCertificateOfServiceIsNot</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>dem Zertifikat von %1$@ wird nicht vertraut</translation>
    </message>
    <message>
        <source>Search unavailable: %1$@. Try again or choose a local image.</source>
        <comment>searchUnavailableBecause</comment>
        <extracomment>IconPicker: Formatted message. reason: why the image search is unavailable, a clause without a final stop</extracomment>
        <translation>Suche nicht verfügbar: %1$@. Versuchen Sie es erneut oder wählen Sie ein lokales Bild.</translation>
    </message>
</context>
<context>
    <name>PlayerExporter</name>
    <message>
        <source>That app already exists. Choose a new name or location.</source>
        <comment>thatAppAlreadyExistsChooseA</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Diese App gibt es bereits. Wählen Sie einen neuen Namen oder Ort.</translation>
    </message>
    <message>
        <source>Could not find the program %1$@. Set %2$@ to the full path of a program that takes the same arguments.</source>
        <comment>toolNotFound</comment>
        <extracomment>PlayerExporter: Formatted message. tool: runtime text; keep its placeholder; setting: runtime text; keep its placeholder</extracomment>
        <translation>Das Programm %1$@ wurde nicht gefunden. Setzen Sie %2$@ auf den vollen Pfad eines Programms, das dieselben Argumente annimmt.</translation>
    </message>
    <message>
        <source>No destination was given for the player.</source>
        <comment>noDestinationWasGivenForThe</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Für den Player wurde kein Ziel angegeben.</translation>
    </message>
    <message>
        <source>Each disk must have a different filename.</source>
        <comment>eachDiskMustHaveADifferent</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Jede Disk braucht einen eigenen Dateinamen.</translation>
    </message>
    <message>
        <source>The startup snapshot must use this player&apos;s disks and available drives.</source>
        <comment>theStartupSnapshotMustUseThis</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Der Start-Schnappschuss muss die Disks und verfügbaren Laufwerke dieses Players verwenden.</translation>
    </message>
    <message>
        <source>The property list &quot;%1$@&quot; is not a dictionary.</source>
        <comment>thePropertyListIsNotA</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Die Property-Liste „%1$@“ ist kein Dictionary.</translation>
    </message>
    <message>
        <source>Could not prepare the startup snapshot for signing.</source>
        <comment>couldNotPrepareTheStartupSnapshot</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Der Start-Schnappschuss konnte nicht zum Signieren vorbereitet werden.</translation>
    </message>
    <message>
        <source>Could not sign the exported player.</source>
        <comment>couldNotSignTheExportedPlayer</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Der exportierte Player konnte nicht signiert werden.</translation>
    </message>
    <message>
        <source>Choose an Ostrel player app.</source>
        <comment>chooseAnOstrelPlayerApp</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie eine Ostrel-Player-App.</translation>
    </message>
    <message>
        <source>This player is missing a bundled disk image.</source>
        <comment>thisPlayerIsMissingABundled</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Diesem Player fehlt ein mitgeliefertes Disk-Image.</translation>
    </message>
    <message>
        <source>The bundled startup snapshot uses different disks.</source>
        <comment>theBundledStartupSnapshotUsesDifferent</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Der mitgelieferte Start-Schnappschuss verwendet andere Disks.</translation>
    </message>
    <message>
        <source>This player has no application identifier.</source>
        <comment>thisPlayerHasNoApplicationIdentifier</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Dieser Player hat keine App-Kennung.</translation>
    </message>
    <message>
        <source>This player is a symbolic link. Choose the player it leads to instead.</source>
        <comment>thisPlayerIsALink</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Dieser Player ist ein symbolischer Link. Wählen Sie stattdessen den Player, auf den er verweist.</translation>
    </message>
    <message>
        <source>Could not sign the exported player: %1$@</source>
        <comment>couldNotSignTheExportedPlayerBecause</comment>
        <extracomment>PlayerExporter: A signing failure; %1$@ is what failed, naming the file.</extracomment>
        <translation>Der exportierte Player konnte nicht signiert werden: %1$@</translation>
    </message>
    <message>
        <source>The archive &quot;%1$@&quot; already exists.</source>
        <comment>theArchiveAlreadyExists</comment>
        <extracomment>PlayerExporter: Formatted message. archive: runtime text; keep its placeholder</extracomment>
        <translation>Das Archiv „%1$@“ gibt es bereits.</translation>
    </message>
    <message>
        <source>Could not write &quot;%1$@&quot;: it would lie inside the app &quot;%2$@&quot;, whose signature it would break. Choose a place outside every app.</source>
        <comment>outputInsideAnApp</comment>
        <extracomment>PlayerExporter: Formatted message. output: runtime text; keep its placeholder; app: runtime text; keep its placeholder</extracomment>
        <translation>„%1$@“ konnte nicht geschrieben werden: Es läge in der App „%2$@“ und würde deren Signatur brechen. Wählen Sie einen Ort außerhalb jeder App.</translation>
    </message>
    <message>
        <source>The player holds &quot;%1$@&quot;, which is not a file, a folder or a link: it can be neither copied nor signed.</source>
        <comment>playerHoldsASpecialFile</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Der Player enthält „%1$@“, das weder Datei noch Ordner noch Link ist: Es lässt sich weder kopieren noch signieren.</translation>
    </message>
    <message>
        <source>The player holds another app, &quot;%1$@&quot;, in its resources, which its signature does not seal. Move that app out of the player.</source>
        <comment>playerHoldsAnotherApp</comment>
        <extracomment>PlayerExporter: Formatted message. app: runtime text; keep its placeholder</extracomment>
        <translation>Der Player enthält in seinen Ressourcen eine weitere App, „%1$@“, die seine Signatur nicht versiegelt. Bewegen Sie diese App aus dem Player heraus.</translation>
    </message>
    <message>
        <source>The player&apos;s folders go more than %1$ld deep, at &quot;%2$@&quot;.</source>
        <comment>playerFoldersTooDeep</comment>
        <extracomment>PlayerExporter: Formatted message. depth: numeric value; path: runtime text; keep its placeholder</extracomment>
        <translation>Die Ordner des Players gehen tiefer als %1$ld Ebenen, bei „%2$@“.</translation>
    </message>
    <message>
        <source>An update of &quot;%1$@&quot; was interrupted, and the player is kept whole at &quot;%2$@&quot;, which could not be moved back (%3$@). Move that folder back to &quot;%1$@&quot; to restore it.</source>
        <comment>updateInterruptedPlayerKept</comment>
        <extracomment>PlayerExporter: Formatted message. player: runtime text; keep its placeholder; backup: runtime text; keep its placeholder; reason: runtime text; keep its placeholder</extracomment>
        <translation>Eine Aktualisierung von „%1$@“ wurde unterbrochen; der Player liegt unversehrt in „%2$@“, konnte aber nicht zurückbewegt werden (%3$@). Bewegen Sie diesen Ordner zurück nach „%1$@“, um ihn wiederherzustellen.</translation>
    </message>
    <message>
        <source>The name &quot;%1$@&quot; is too long for a disk image, which holds names of at most %2$ld characters.</source>
        <comment>nameTooLongForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. name: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>Der Name „%1$@“ ist zu lang für ein Disk-Image, das Namen mit höchstens %2$ld Zeichen aufnimmt.</translation>
    </message>
    <message>
        <source>A disk image cannot hold both &quot;%1$@&quot; and &quot;%2$@&quot;: a Mac takes names that differ only in case as the same name.</source>
        <comment>namesDifferOnlyInCase</comment>
        <extracomment>PlayerExporter: Formatted message. first: runtime text; keep its placeholder; second: runtime text; keep its placeholder</extracomment>
        <translation>Ein Disk-Image kann nicht zugleich „%1$@“ und „%2$@“ enthalten: Ein Mac hält Namen, die sich nur in Groß- und Kleinschreibung unterscheiden, für denselben Namen.</translation>
    </message>
    <message>
        <source>A name in &quot;%1$@&quot; is not valid text, so a disk image cannot hold it.</source>
        <comment>nameNotTextForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. folder: runtime text; keep its placeholder</extracomment>
        <translation>Ein Name in „%1$@“ ist kein gültiger Text, daher kann ein Disk-Image ihn nicht aufnehmen.</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot; holds more than %2$ld files and folders, more than a disk image is made for.</source>
        <comment>tooManyItemsForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>„%1$@“ enthält mehr als %2$ld Dateien und Ordner, mehr als ein Disk-Image vorsieht.</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot; has folders nested more than %2$ld deep, more than a disk image is made for.</source>
        <comment>foldersTooDeepForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>„%1$@“ hat Ordner, die mehr als %2$ld Ebenen tief verschachtelt sind, mehr als ein Disk-Image vorsieht.</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot; is not a file, a folder or a link, so a disk image cannot hold it.</source>
        <comment>notFileForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>„%1$@“ ist weder Datei noch Ordner noch Link, daher kann ein Disk-Image es nicht aufnehmen.</translation>
    </message>
    <message>
        <source>That archive already exists.</source>
        <comment>thatArchiveAlreadyExists</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Dieses Archiv gibt es bereits.</translation>
    </message>
</context>
<context>
    <name>PlayerManifest</name>
    <message>
        <source>Tamber</source>
        <comment>tamber</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Tamber</translation>
    </message>
    <message>
        <source>Choose slot 5, 6 or 7 and at least one disk.</source>
        <comment>chooseSlot56Or7</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie Slot 5, 6 oder 7 und mindestens eine Disk.</translation>
    </message>
    <message>
        <source>SmartPort Drive %1$ld</source>
        <comment>smartportDrive</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>SmartPort-Laufwerk %1$ld</translation>
    </message>
    <message>
        <source>%1$@ Drive %2$ld</source>
        <comment>drive</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>%1$@-Laufwerk %2$ld</translation>
    </message>
    <message>
        <source>1.0 MHz</source>
        <comment>oneMHz</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>1,0 MHz</translation>
    </message>
    <message>
        <source>2.8 MHz</source>
        <comment>twoPointEightMHz</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>2,8 MHz</translation>
    </message>
    <message>
        <source>8 MHz</source>
        <comment>eightMHz</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>8 MHz</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <comment>unlimited</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>The player machine configuration is invalid.</source>
        <comment>thePlayerMachineConfigurationIsInvalid</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Maschinenkonfiguration des Players ist ungültig.</translation>
    </message>
    <message>
        <source>Initial disks must use an available drive.</source>
        <comment>initialDisksMustUseAnAvailable</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Anfangs eingelegte Disks müssen ein verfügbares Laufwerk verwenden.</translation>
    </message>
    <message>
        <source>Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.</source>
        <comment>mountABootDiskInDrive</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Legen Sie eine Startdisk in Laufwerk 1 des Start-Slots ein und weisen Sie jedem Image ein eigenes Laufwerk zu.</translation>
    </message>
    <message>
        <source>Choose a supported expansion RAM size.</source>
        <comment>chooseASupportedExpansionRamSize</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Wählen Sie eine unterstützte Größe für die RAM-Erweiterung.</translation>
    </message>
    <message>
        <source>Give each disk a name without control characters.</source>
        <comment>giveEachDiskANameWithout</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Geben Sie jeder Disk einen Namen ohne Steuerzeichen.</translation>
    </message>
    <message>
        <source>Enter an app name without slashes, colons or control characters.</source>
        <comment>enterAnAppNameWithoutSlashes</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Geben Sie einen App-Namen ohne Schrägstriche, Doppelpunkte oder Steuerzeichen ein.</translation>
    </message>
</context>
<context>
    <name>PlayerSnapshot</name>
    <message>
        <source>Snapshots must contain their own disk directory, without symbolic links.</source>
        <comment>snapshotsMustContainTheirOwnDisk</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Schnappschüsse müssen ihren eigenen Disk-Ordner enthalten, ohne symbolische Links.</translation>
    </message>
    <message>
        <source>The snapshot metadata is too large.</source>
        <comment>theSnapshotMetadataIsTooLarge</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Metadaten des Schnappschusses sind zu groß.</translation>
    </message>
    <message>
        <source>The snapshot metadata must be an ordinary file.</source>
        <comment>theSnapshotMetadataMustBeAn</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Metadaten des Schnappschusses müssen eine gewöhnliche Datei sein.</translation>
    </message>
    <message>
        <source>The compressed snapshot payload is invalid.</source>
        <comment>theCompressedSnapshotPayloadIsInvalid</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Die komprimierten Daten des Schnappschusses sind ungültig.</translation>
    </message>
    <message>
        <source>This snapshot uses an unsupported RAM configuration.</source>
        <comment>thisSnapshotUsesAnUnsupportedRam</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Dieser Schnappschuss verwendet eine nicht unterstützte RAM-Konfiguration.</translation>
    </message>
    <message>
        <source>The expanded snapshot payload is too large.</source>
        <comment>theExpandedSnapshotPayloadIsToo</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Die entpackten Daten des Schnappschusses sind zu groß.</translation>
    </message>
    <message>
        <source>This snapshot was saved by a different emulator build. Capture a new one with this player version.</source>
        <comment>thisSnapshotWasSavedByA</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Dieser Schnappschuss wurde von einem anderen Emulator-Build gespeichert. Erstellen Sie mit dieser Player-Version einen neuen.</translation>
    </message>
    <message>
        <source>The snapshot header is incomplete.</source>
        <comment>theSnapshotHeaderIsIncomplete</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Der Kopf des Schnappschusses ist unvollständig.</translation>
    </message>
    <message>
        <source>The snapshot metadata is invalid or uses an unsupported format.</source>
        <comment>invalidMetadata</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Die Metadaten des Schnappschusses sind ungültig oder in einem nicht unterstützten Format.</translation>
    </message>
    <message>
        <source>The compressed snapshot metadata is invalid.</source>
        <comment>theCompressedSnapshotMetadataIsInvalid</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Die komprimierten Metadaten des Schnappschusses sind ungültig.</translation>
    </message>
    <message>
        <source>The compressed snapshot payload is damaged: %1$@.</source>
        <comment>theCompressedSnapshotPayloadIsDamaged</comment>
        <extracomment>PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder</extracomment>
        <translation>Die komprimierten Daten des Schnappschusses sind beschädigt: %1$@.</translation>
    </message>
    <message>
        <source>The snapshot is incomplete or damaged: %1$@.</source>
        <comment>theSnapshotIsIncompleteOrDamaged</comment>
        <extracomment>PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder</extracomment>
        <translation>Der Schnappschuss ist unvollständig oder beschädigt: %1$@.</translation>
    </message>
</context>
</TS>
