<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <translation>Plus…</translation>
    </message>
    <message>
        <source>Thanks to…</source>
        <comment>thanksTo</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Merci à…</translation>
    </message>
    <message>
        <source>Ravel, the Apple IIGS emulator core at the heart of every player, is written by the Ravel developers.</source>
        <comment>ravelCredit</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Ravel, le cœur d’émulation Apple IIGS au centre de chaque lecteur, est écrit par les développeurs de Ravel.</translation>
    </message>
    <message>
        <source>Corbel, the core that the player runs, is adapted from Ravel and maintained by the Corbel developers.</source>
        <comment>corbelCredit</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Corbel, le cœur qu’exécute le lecteur, est adapté de Ravel et maintenu par les développeurs de Corbel.</translation>
    </message>
    <message>
        <source>Brindle and Tamber</source>
        <comment>brindleAndApple</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Brindle et Tamber</translation>
    </message>
    <message>
        <source>Brindle builds standalone players around Tamber, the player application, and brings the two together. The source of both is available on the project&apos;s page.</source>
        <comment>brindleBuildsStandalonePlayersAround</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Brindle construit des lecteurs autonomes autour de Tamber, l’application de lecture, et réunit les deux. Le code source des deux est disponible sur la page du projet.</translation>
    </message>
    <message>
        <source>License</source>
        <comment>license</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Licence</translation>
    </message>
    <message>
        <source>Brindle, the player and the emulator components are distributed under the GNU General Public License, version 3. The components&apos; own licence notices are kept in the player&apos;s Resources folder. ROM firmware and the software you run in the player are not part of it and keep their own terms.</source>
        <comment>licenseExplanation</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Brindle, le lecteur et les composants d’émulation sont distribués sous la licence publique générale GNU, version 3. Les avis de licence des composants se trouvent dans le dossier «&#xa0;Resources&#xa0;» du lecteur. Le micrologiciel ROM et les logiciels que vous exécutez dans le lecteur n’en font pas partie et gardent leurs propres conditions.</translation>
    </message>
    <message>
        <source>How to Get the Source</source>
        <comment>howToGetTheSource</comment>
        <extracomment>About: User-visible label, instruction, or error message.</extracomment>
        <translation>Obtenir le code source</translation>
    </message>
    <message>
        <source>Source at %1$@</source>
        <comment>sourceAt</comment>
        <translation>Code source sur %1$@</translation>
    </message>
    <message>
        <source>Version %1$@

Brindle is built with the Ravel and Corbel emulator cores.</source>
        <comment>versionInfo</comment>
        <extracomment>About: Formatted message. version: runtime text; keep its placeholder</extracomment>
        <translation>Version %1$@

Brindle est construit avec les cœurs d’émulation Ravel et Corbel.</translation>
    </message>
</context>
<context>
    <name>BlankDisk</name>
    <message>
        <source>5.25-inch floppy — 140 KB</source>
        <comment>floppy525</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>Disquette 5,25&#xa0;pouces — 140&#xa0;Ko</translation>
    </message>
    <message>
        <source>3.5-inch floppy — 800 KB</source>
        <comment>floppy35</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>Disquette 3,5&#xa0;pouces — 800&#xa0;Ko</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 5 MB</source>
        <comment>smartportHardDisk5Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>Disque dur SmartPort — 5&#xa0;Mo</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 10 MB</source>
        <comment>smartportHardDisk10Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>Disque dur SmartPort — 10&#xa0;Mo</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 20 MB</source>
        <comment>smartportHardDisk20Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>Disque dur SmartPort — 20&#xa0;Mo</translation>
    </message>
    <message>
        <source>SmartPort hard disk — 32 MB</source>
        <comment>smartportHardDisk32Mb</comment>
        <extracomment>BlankDisk: User-visible label, instruction, or error message.</extracomment>
        <translation>Disque dur SmartPort — 32&#xa0;Mo</translation>
    </message>
    <message>
        <source>DOS 3.3 requires a 140 KB 5.25-inch disk.</source>
        <comment>incompatibleFormat</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>DOS 3.3 exige une disquette 5,25&#xa0;pouces de 140&#xa0;Ko.</translation>
    </message>
    <message>
        <source>DOS 3.3 — data disk</source>
        <comment>dos33DataDisk</comment>
        <extracomment>DOS 3.3 filesystem without DOS system tracks; usable as data storage, not bootable.</extracomment>
        <translation>DOS 3.3 — disquette de données</translation>
    </message>
    <message>
        <source>Unformatted</source>
        <comment>unformatted</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>Non formaté</translation>
    </message>
</context>
<context>
    <name>Builder</name>
    <message>
        <source>The option %1$@ needs three values (usage: %2$@).</source>
        <comment>theOptionNeedsThreeValuesUsage</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; usage: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend trois valeurs (usage&#xa0;: %2$@).</translation>
    </message>
    <message>
        <source>The option %1$@ needs a disk kind (%2$@), not &quot;%3$@&quot;.</source>
        <comment>theOptionNeedsADiskKind</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; kinds: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend un type de disque (%2$@), pas «&#xa0;%3$@&#xa0;».</translation>
    </message>
    <message>
        <source>The option %1$@ needs a format (%2$@), not &quot;%3$@&quot;.</source>
        <comment>theOptionNeedsAFormat</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; formats: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend un format (%2$@), pas «&#xa0;%3$@&#xa0;».</translation>
    </message>
    <message>
        <source>Usage:</source>
        <comment>usage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Usage&#xa0;:</translation>
    </message>
    <message>
        <source>brindle [PLAYER.app]</source>
        <comment>usageWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>brindle [LECTEUR.app]</translation>
    </message>
    <message>
        <source>(the window)</source>
        <comment>theWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>(la fenêtre)</translation>
    </message>
    <message>
        <source>Settings:</source>
        <comment>settings</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Réglages&#xa0;:</translation>
    </message>
    <message>
        <source>one more disk (repeatable, in order)</source>
        <comment>oneMoreDiskRepeatableInOrder</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>un disque de plus (répétable, dans l’ordre)</translation>
    </message>
    <message>
        <source>the name of the next disk in order (repeatable)</source>
        <comment>theNameOfTheNextDisk</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>le nom du disque suivant dans l’ordre (répétable)</translation>
    </message>
    <message>
        <source>disk D starts in slot S drive N, both counted from 1 (repeatable)</source>
        <comment>diskDStartsInSlotS</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>le disque D démarre dans l’unité N du slot S, tous deux comptés à partir de 1 (répétable)</translation>
    </message>
    <message>
        <source>start in full screen</source>
        <comment>startInFullScreenSetting</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>démarrer en plein écran</translation>
    </message>
    <message>
        <source>start in a window</source>
        <comment>startInAWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>démarrer dans une fenêtre</translation>
    </message>
    <message>
        <source>the player&apos;s icon, cropped square from the centre</source>
        <comment>thePlayersIconCroppedSquareFrom</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>l’icône du lecteur, recadrée en carré depuis le centre</translation>
    </message>
    <message>
        <source>the player&apos;s name</source>
        <comment>thePlayersName</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>le nom du lecteur</translation>
    </message>
    <message>
        <source>a startup snapshot (.a2snapshot)</source>
        <comment>aStartupSnapshotA2Snapshot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>un instantané de démarrage (.a2snapshot)</translation>
    </message>
    <message>
        <source>See brindle(1) for the details.</source>
        <comment>seeBrindle1ForTheDetails</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Voir brindle(1) pour les détails.</translation>
    </message>
    <message>
        <source>brindle: no display to open the window on; see brindle --help for the command line.</source>
        <comment>noDisplayToOpenTheWindow</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>brindle&#xa0;: aucun écran où ouvrir la fenêtre&#x202f;; voir brindle --help pour la ligne de commande.</translation>
    </message>
    <message>
        <source>Player exported.</source>
        <comment>playerExported</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Lecteur exporté.</translation>
    </message>
    <message>
        <source>Player updated.</source>
        <comment>playerUpdated</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Lecteur mis à jour.</translation>
    </message>
    <message>
        <source>The options %1$@ and %2$@ cannot be used together.</source>
        <comment>theOptionsAndCannotBeUsed</comment>
        <extracomment>Builder: Formatted message. first: runtime text; keep its placeholder; second: runtime text; keep its placeholder</extracomment>
        <translation>Les options %1$@ et %2$@ ne peuvent pas être utilisées ensemble.</translation>
    </message>
    <message>
        <source>The option %1$@ needs a value.</source>
        <comment>theOptionNeedsAValue</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend une valeur.</translation>
    </message>
    <message>
        <source>The option %1$@ does not apply to %2$@.</source>
        <comment>theOptionDoesNotApplyTo</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; action: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ ne s’applique pas à %2$@.</translation>
    </message>
    <message>
        <source>The option %1$@ needs %2$@, not &quot;%3$@&quot;.</source>
        <comment>theOptionNeeds</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; expected: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend %2$@, pas «&#xa0;%3$@&#xa0;».</translation>
    </message>
    <message>
        <source>The option %1$@ takes a size in KB: %2$@ or %3$@.</source>
        <comment>theOptionTakesASizeIn</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend une taille en Ko&#xa0;: %2$@ ou %3$@.</translation>
    </message>
    <message>
        <source>The option %1$@ needs a path, not an empty text.</source>
        <comment>theOptionNeedsAPathNot</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend un chemin, pas un texte vide.</translation>
    </message>
    <message>
        <source>The option %1$@ needs %2$ld values.</source>
        <comment>theOptionNeedsValues</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>L’option %1$@ attend %2$ld valeurs.</translation>
    </message>
    <message>
        <source>Unknown option %1$@ (see brindle --help).</source>
        <comment>unknownOptionSeeBrindleHelp</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>Option inconnue %1$@ (voir brindle --help).</translation>
    </message>
    <message>
        <source>The argument &quot;%1$@&quot; is not the value of an option of %2$@.</source>
        <comment>theArgumentIsNotTheValue</comment>
        <extracomment>Builder: Formatted message. argument: runtime text; keep its placeholder; action: runtime text; keep its placeholder</extracomment>
        <translation>L’argument «&#xa0;%1$@&#xa0;» n’est la valeur d’aucune option de %2$@.</translation>
    </message>
    <message>
        <source>DISK:SLOT:DRIVE, disk and drive from 1</source>
        <comment>diskSlotDriveDiskAndDrive</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>DISQUE:SLOT:UNITÉ, disque et unité à partir de 1</translation>
    </message>
    <message>
        <source>a size in KB</source>
        <comment>aSizeInKb</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>une taille en Ko</translation>
    </message>
    <message>
        <source>a decimal slot number</source>
        <comment>aDecimalSlotNumber</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>un numéro de slot décimal</translation>
    </message>
    <message>
        <source>The option %1$@ is given %2$ld times for %3$ld disks.</source>
        <comment>theOptionIsGivenTimesFor</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; names: numeric value; disks: numeric value</extracomment>
        <translation>L’option %1$@ est donnée %2$ld fois pour %3$ld disques.</translation>
    </message>
    <message>
        <source>Missing option %1$@ (usage: %2$@; see brindle --help)</source>
        <comment>missingOptionUsageSeeBrindleHelp</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; usage: runtime text; keep its placeholder</extracomment>
        <translation>Option %1$@ manquante (usage&#xa0;: %2$@&#x202f;; voir brindle --help)</translation>
    </message>
    <message>
        <source>The argument &quot;%1$@&quot; is not valid UTF-8.</source>
        <comment>theArgumentIsNotValidUtf8</comment>
        <extracomment>Builder: Formatted message. argument: runtime text; keep its placeholder</extracomment>
        <translation>L’argument «&#xa0;%1$@&#xa0;» n’est pas de l’UTF-8 valide.</translation>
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
        <translation>Nouvelle image disque vierge</translation>
    </message>
    <message>
        <source>Create a writable disk in the chosen format, or leave it unformatted. No operating system files are included.</source>
        <comment>blankDiskExplanation</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Crée un disque inscriptible au format choisi, ou le laisse non formaté. Aucun fichier de système d’exploitation n’est inclus.</translation>
    </message>
    <message>
        <source>Capacity:</source>
        <comment>diskCapacity</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>Capacité&#xa0;:</translation>
    </message>
    <message>
        <source>Format:</source>
        <comment>diskFormat</comment>
        <extracomment>Disk creation option or validation message.</extracomment>
        <translation>Format&#xa0;:</translation>
    </message>
    <message>
        <source>Add to this player&apos;s disks</source>
        <comment>addToPlayerDisks</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Ajouter aux disques de ce lecteur</translation>
    </message>
    <message>
        <source>Clear the startup snapshot before changing its disk set.</source>
        <comment>snapshotDiskSetHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Retirez l’instantané de démarrage avant de changer ses disques.</translation>
    </message>
    <message>
        <source>Save Blank Disk Image</source>
        <comment>saveBlankDiskImage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Enregistrer l’image disque vierge</translation>
    </message>
    <message>
        <source>Choose a new file instead of replacing a disk selected in this player.</source>
        <comment>selectedDiskOverwriteError</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez un nouveau fichier au lieu de remplacer un disque choisi dans ce lecteur.</translation>
    </message>
    <message>
        <source>This player has no program that could be started.</source>
        <comment>playerHasNoProgram</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Ce lecteur ne contient aucun programme qui puisse être lancé.</translation>
    </message>
    <message>
        <source>Choose a disk first.</source>
        <comment>chooseADiskFirst</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez d’abord un disque.</translation>
    </message>
    <message>
        <source>Player created: %1$@</source>
        <comment>playerCreatedAt</comment>
        <extracomment>Builder: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Lecteur créé&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>Choose a disk image file: WOZ, 2IMG, or a raw image of a 5.25-inch or 3.5-inch floppy or a hard disk.</source>
        <comment>chooseADiskImageFile</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez un fichier d’image disque&#xa0;: WOZ, 2IMG ou l’image brute d’une disquette 5,25 ou 3,5&#xa0;pouces ou d’un disque dur.</translation>
    </message>
    <message>
        <source>Choose Disks…</source>
        <comment>chooseDisks</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisir les disques…</translation>
    </message>
    <message>
        <source>Disk images</source>
        <comment>diskImages</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Images disque</translation>
    </message>
    <message>
        <source>Not initially mounted</source>
        <comment>notInitiallyMounted</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Non monté au départ</translation>
    </message>
    <message>
        <source>The startup snapshot restores its captured speed.</source>
        <comment>snapshotSpeedHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>L’instantané de démarrage rétablit la vitesse capturée.</translation>
    </message>
    <message>
        <source>Bundled startup snapshot</source>
        <comment>bundledStartupSnapshot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Instantané de démarrage intégré</translation>
    </message>
    <message>
        <source>No snapshot — normal startup</source>
        <comment>normalStartup</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Aucun instantané — démarrage normal</translation>
    </message>
    <message>
        <source>Edit this Apple IIGS player</source>
        <comment>editThisAppleIigsPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Modifier ce lecteur Apple IIGS</translation>
    </message>
    <message>
        <source>Open Player…</source>
        <comment>openPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Ouvrir un lecteur…</translation>
    </message>
    <message>
        <source>Players</source>
        <comment>players</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Lecteurs</translation>
    </message>
    <message>
        <source>Create a standalone Apple IIGS player</source>
        <comment>createPlayerHeading</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Créer un lecteur Apple IIGS autonome</translation>
    </message>
    <message>
        <source>Choose disks, or drop an existing player here to edit it.</source>
        <comment>emptyPlayerHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez des disques, ou déposez ici un lecteur existant pour le modifier.</translation>
    </message>
    <message>
        <source>Startup Snapshot…</source>
        <comment>startupSnapshot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Instantané initial…</translation>
    </message>
    <message>
        <source>Startup snapshots</source>
        <comment>startupSnapshots</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Instantanés de démarrage</translation>
    </message>
    <message>
        <source>Run Now</source>
        <comment>runNow</comment>
        <extracomment>Launch a temporary player while Option is held.</extracomment>
        <translation>Lancer maintenant</translation>
    </message>
    <message>
        <source>Create Player…</source>
        <comment>createPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Créer le lecteur…</translation>
    </message>
    <message>
        <source>Hold Option to test these settings in a temporary player. Its app and saved data are removed when it quits.</source>
        <comment>runNowHint</comment>
        <extracomment>Tooltip for the create/save player button.</extracomment>
        <translation>Maintenez la touche Option pour essayer ces réglages dans un lecteur temporaire. Son app et ses données enregistrées sont supprimées quand il se ferme.</translation>
    </message>
    <message>
        <source>Hold Alt to test these settings in a temporary player. Its app and saved data are removed when it quits.</source>
        <comment>runNowHint</comment>
        <extracomment>Tooltip for the create/save player button.</extracomment>
        <translation>Maintenez la touche Alt pour essayer ces réglages dans un lecteur temporaire. Son app et ses données enregistrées sont supprimées quand il se ferme.</translation>
    </message>
    <message>
        <source>Could not update player</source>
        <comment>couldNotUpdatePlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Impossible de mettre à jour le lecteur</translation>
    </message>
    <message>
        <source>None (built-in only)</source>
        <comment>noneBuiltInOnly</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Aucune (intégrée seulement)</translation>
    </message>
    <message>
        <source>%1$ld KB</source>
        <comment>kilobytes</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>%1$ld&#xa0;Ko</translation>
    </message>
    <message>
        <source>%1$ld MB</source>
        <comment>megabytes</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>%1$ld&#xa0;Mo</translation>
    </message>
    <message>
        <source>Choose disk images to package.</source>
        <comment>chooseDisksHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez les images disque à intégrer.</translation>
    </message>
    <message>
        <source>Start in full screen</source>
        <comment>startInFullScreen</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Démarrer en plein écran</translation>
    </message>
    <message>
        <source>About Brindle</source>
        <comment>aboutBrindle</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>À propos de Brindle</translation>
    </message>
    <message>
        <source>New Player</source>
        <comment>newPlayer</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Nouveau lecteur</translation>
    </message>
    <message>
        <source>New Blank Disk Image…</source>
        <comment>newBlankDiskImage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Nouvelle image disque vierge…</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>editMenu</comment>
        <extracomment>Edit menu title.</extracomment>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Paste</source>
        <comment>paste</comment>
        <extracomment>Paste menu command.</extracomment>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Start up from:</source>
        <comment>startUpFrom</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Démarrer depuis&#xa0;:</translation>
    </message>
    <message>
        <source>Slot 6 — 5.25-inch floppy</source>
        <comment>bootFloppy525</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Slot 6 — disquette 5,25&#xa0;pouces</translation>
    </message>
    <message>
        <source>Slot 5 — 3.5-inch floppy</source>
        <comment>bootFloppy35</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Slot 5 — disquette 3,5&#xa0;pouces</translation>
    </message>
    <message>
        <source>Slot 7 — hard disk / SmartPort</source>
        <comment>bootSmartPort</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Slot 7 — disque dur / SmartPort</translation>
    </message>
    <message>
        <source>Initial speed:</source>
        <comment>initialSpeed</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Vitesse initiale&#xa0;:</translation>
    </message>
    <message>
        <source>Expansion RAM:</source>
        <comment>expansionRam</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Extension RAM&#xa0;:</translation>
    </message>
    <message>
        <source>Additional RAM beyond the ROM model&apos;s built-in memory. ROM 01 starts with 256 KB; ROM 03 has about 1 MB.</source>
        <comment>expansionRAMHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>RAM ajoutée à la mémoire intégrée du modèle de ROM. La ROM 01 démarre avec 256&#xa0;Ko&#x202f;; la ROM 03 a environ 1&#xa0;Mo.</translation>
    </message>
    <message>
        <source>App name:</source>
        <comment>appName</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Nom de l’app&#xa0;:</translation>
    </message>
    <message>
        <source>Name of the exported app</source>
        <comment>appNamePlaceholder</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Nom de l’app exportée</translation>
    </message>
    <message>
        <source>Disk names and initial drives</source>
        <comment>diskNamesAndInitialDrives</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Noms des disques et unités de départ</translation>
    </message>
    <message>
        <source>%1$@ drives:</source>
        <comment>drives</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Unités %1$@&#xa0;:</translation>
    </message>
    <message>
        <source>Leave extra images unmounted; swap them into a drive later through the Disks menu.</source>
        <comment>unmountedDisksHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Laissez les images en trop non montées&#x202f;; insérez-les plus tard dans une unité par le menu «&#xa0;Disks&#xa0;».</translation>
    </message>
    <message>
        <source>Choose Player Icon…</source>
        <comment>choosePlayerIcon</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisir l’icône du lecteur…</translation>
    </message>
    <message>
        <source>Optional: restore the captured speed and disk state on every launch.</source>
        <comment>startupSnapshotHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Facultatif&#xa0;: rétablir la vitesse et l’état des disques capturés à chaque lancement.</translation>
    </message>
    <message>
        <source>Remove startup snapshot</source>
        <comment>removeStartupSnapshot</comment>
        <extracomment>Accessibility label for the clear snapshot button.</extracomment>
        <translation>Retirer l’instantané de démarrage</translation>
    </message>
    <message>
        <source>Remove startup snapshot and use normal startup</source>
        <comment>removeSnapshotHint</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Retirer l’instantané de démarrage et démarrer normalement</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <comment>allFiles</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>and %1$ld more</source>
        <comment>andMore</comment>
        <extracomment>Builder: Formatted message. count: numeric value</extracomment>
        <translation>et %1$ld de plus</translation>
    </message>
    <message>
        <source>Open one player at a time.</source>
        <comment>openOnePlayerAtATime</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Ouvrez un seul lecteur à la fois.</translation>
    </message>
    <message>
        <source>The Brindle window could not be loaded: %1$@</source>
        <comment>theBrindleWindowCouldNotBe</comment>
        <extracomment>Builder: Formatted message. reason: runtime text; keep its placeholder</extracomment>
        <translation>Impossible de charger la fenêtre de Brindle&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>Quit this player before saving changes.</source>
        <comment>quitPlayerBeforeSavingError</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Quittez ce lecteur avant d’enregistrer les modifications.</translation>
    </message>
    <message>
        <source>These files could not be handled:
%1$@</source>
        <comment>unhandledFiles</comment>
        <extracomment>Unprocessed dropped file paths. files: newline-separated paths.</extracomment>
        <translation>Ces fichiers n’ont pas pu être traités&#xa0;:
%1$@</translation>
    </message>
    <message numerus="yes">
        <source>%n disk images selected</source>
        <comment>diskImagesSelected</comment>
        <extracomment>Builder: Formatted message. count: numeric value</extracomment>
        <translation>
            <numerusform>%n image disque sélectionnée</numerusform>
            <numerusform>%n images disque sélectionnées</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit %1$@</source>
        <comment>edit</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; keep its placeholder</extracomment>
        <translation>Modifier %1$@</translation>
    </message>
    <message>
        <source>Editing %1$@</source>
        <comment>editing</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; keep its placeholder</extracomment>
        <translation>Modification de %1$@</translation>
    </message>
    <message>
        <source>Saved changes to %1$@</source>
        <comment>savedChangesTo</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; keep its placeholder</extracomment>
        <translation>Modifications de %1$@ enregistrées</translation>
    </message>
    <message>
        <source>Untitled.%1$@</source>
        <comment>untitledDisk</comment>
        <extracomment>Suggested new disk filename. The extension is a technical identifier and must be preserved.</extracomment>
        <translation>Sans titre.%1$@</translation>
    </message>
    <message>
        <source>Checking…</source>
        <comment>checkingWork</comment>
        <extracomment>Builder: Status of long work: its inputs are being checked.</extracomment>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Copying the template…</source>
        <comment>copyingTemplate</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Copie du modèle…</translation>
    </message>
    <message>
        <source>Copying the snapshot…</source>
        <comment>copyingSnapshot</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Copie de l’instantané…</translation>
    </message>
    <message>
        <source>Copying the disks…</source>
        <comment>copyingDisks</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Copie des disques…</translation>
    </message>
    <message>
        <source>Writing the icon…</source>
        <comment>writingIcon</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Écriture de l’icône…</translation>
    </message>
    <message>
        <source>Signing the player…</source>
        <comment>signingPlayer</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Signature du lecteur…</translation>
    </message>
    <message>
        <source>Putting the player in place…</source>
        <comment>movingIntoPlace</comment>
        <extracomment>Builder: Status of long work: the finished player is moved where it was asked for.</extracomment>
        <translation>Mise en place du lecteur…</translation>
    </message>
    <message>
        <source>Unpacking the snapshot…</source>
        <comment>unpackingSnapshot</comment>
        <extracomment>Builder: Status of long work.</extracomment>
        <translation>Décompression de l’instantané…</translation>
    </message>
    <message>
        <source>Writing the disk image…</source>
        <comment>writingBlankDisk</comment>
        <extracomment>Builder: Status of long work: a new blank disk image is written.</extracomment>
        <translation>Écriture de l’image disque…</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <comment>stoppingWork</comment>
        <extracomment>Builder: Status of long work after Cancel, until it has been undone.</extracomment>
        <translation>Arrêt…</translation>
    </message>
    <message>
        <source>Stop the work in progress and quit?</source>
        <comment>quitDuringWork</comment>
        <extracomment>Builder: Question when the window is closed or the program quit while long work runs.</extracomment>
        <translation>Arrêter le travail en cours et quitter&#x202f;?</translation>
    </message>
    <message>
        <source>Nothing of the unfinished work is kept: a player being saved stays as it was.</source>
        <comment>quitDuringWorkDetail</comment>
        <extracomment>Builder: Below the question whether to stop long work and quit.</extracomment>
        <translation>Rien du travail inachevé n’est conservé&#xa0;: un lecteur en cours d’enregistrement reste tel qu’il était.</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <comment>stopAndQuit</comment>
        <extracomment>Builder: Button of the question whether to stop long work: stops it and quits.</extracomment>
        <translation>Arrêter et quitter</translation>
    </message>
    <message>
        <source>Continue</source>
        <comment>continueWork</comment>
        <extracomment>Builder: Button of the question whether to stop long work: lets it go on.</extracomment>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>the folder the players go to, one per title</source>
        <comment>theFolderThePlayersGoTo</comment>
        <extracomment>Builder: What the --output-dir option of --batch means.</extracomment>
        <translation>le dossier des lecteurs, un par titre</translation>
    </message>
    <message>
        <source>players made at once (default: the number of cores)</source>
        <comment>playersMadeAtOnce</comment>
        <extracomment>Builder: What the --jobs option of --batch means.</extracomment>
        <translation>lecteurs créés à la fois (par défaut&#xa0;: le nombre de cœurs)</translation>
    </message>
    <message>
        <source>zip archives instead of .app bundles</source>
        <comment>zipArchivesInsteadOfApp</comment>
        <extracomment>Builder: What the --zip option of --batch means.</extracomment>
        <translation>archives zip au lieu de paquets .app</translation>
    </message>
    <message>
        <source>print the plan and write nothing (but the report)</source>
        <comment>printThePlanAndWrite</comment>
        <extracomment>Builder: What the --dry-run option of --batch means.</extracomment>
        <translation>afficher le plan sans rien écrire (sauf le rapport)</translation>
    </message>
    <message>
        <source>update existing players in place instead of skipping them</source>
        <comment>updateExistingPlayersInPlace</comment>
        <extracomment>Builder: What the --replace option of --batch means.</extracomment>
        <translation>mettre à jour sur place les lecteurs existants au lieu de les ignorer</translation>
    </message>
    <message>
        <source>the plan and every outcome as JSON</source>
        <comment>thePlanAndEveryOutcome</comment>
        <extracomment>Builder: What the --report option of --batch means.</extracomment>
        <translation>le plan et chaque résultat en JSON</translation>
    </message>
    <message>
        <source>A link, not followed.</source>
        <comment>aLinkNotFollowed</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Un lien, non suivi.</translation>
    </message>
    <message>
        <source>Too deep inside the folder.</source>
        <comment>tooDeepInsideTheFolder</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Trop profond dans le dossier.</translation>
    </message>
    <message>
        <source>Not a file.</source>
        <comment>notAFile</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Pas un fichier.</translation>
    </message>
    <message>
        <source>Not a disk image.</source>
        <comment>notADiskImage</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Pas une image disque.</translation>
    </message>
    <message>
        <source>The startup disk &quot;%1$@&quot; does not start: %2$@</source>
        <comment>theStartupDiskDoesNotStart</comment>
        <extracomment>Builder: A warning of a batch plan; %1$@ is a file name, %2$@ the reason.</extracomment>
        <translation>Le disque de démarrage «&#xa0;%1$@&#xa0;» ne démarre pas&#xa0;: %2$@</translation>
    </message>
    <message>
        <source>Two disks are named &quot;%1$@&quot;.</source>
        <comment>twoDisksAreNamed</comment>
        <extracomment>Builder: A warning of a batch plan; %1$@ is a disk name.</extracomment>
        <translation>Deux disques s’appellent «&#xa0;%1$@&#xa0;».</translation>
    </message>
    <message>
        <source>No INFO chunk.</source>
        <comment>noInfoChunk</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Pas de bloc INFO.</translation>
    </message>
    <message>
        <source>The 2IMG header&apos;s data do not lie inside the file.</source>
        <comment>the2ImgHeadersDataDoNot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Les données de l’en-tête 2IMG ne sont pas dans le fichier.</translation>
    </message>
    <message>
        <source>The file system is not known.</source>
        <comment>theFileSystemIsNotKnown</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Le système de fichiers est inconnu.</translation>
    </message>
    <message>
        <source>Track %1$ld is empty: DOS is not on tracks 0 to 2.</source>
        <comment>trackIsEmptyDosIsNot</comment>
        <extracomment>Builder: Why a DOS 3.3 disk does not start; %1$ld is a track number.</extracomment>
        <translation>La piste %1$ld est vide&#xa0;: DOS n’est pas sur les pistes 0 à 2.</translation>
    </message>
    <message>
        <source>Block 0 could not be read.</source>
        <comment>block0CouldNotBeRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Le bloc 0 n’a pas pu être lu.</translation>
    </message>
    <message>
        <source>Block 0 holds no boot code.</source>
        <comment>block0HoldsNoBootCode</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Le bloc 0 ne contient pas de code de démarrage.</translation>
    </message>
    <message>
        <source>ProDOS: boot code in block 0 and PRODOS in the root folder.</source>
        <comment>prodosBootCodeInBlock0</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>ProDOS&#xa0;: code de démarrage dans le bloc 0 et PRODOS dans le dossier racine.</translation>
    </message>
    <message>
        <source>No PRODOS file in the root folder and no SYSTEM/START.GS.OS.</source>
        <comment>noProdosFileInTheRoot</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Aucun fichier PRODOS dans le dossier racine et aucun SYSTEM/START.GS.OS.</translation>
    </message>
    <message>
        <source>planned</source>
        <comment>batchPlanned</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>prévu</translation>
    </message>
    <message>
        <source>made</source>
        <comment>batchMade</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>créé</translation>
    </message>
    <message>
        <source>updated</source>
        <comment>batchUpdated</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>mis à jour</translation>
    </message>
    <message>
        <source>skipped</source>
        <comment>batchSkipped</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>ignoré</translation>
    </message>
    <message>
        <source>failed</source>
        <comment>batchFailed</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>en échec</translation>
    </message>
    <message>
        <source>stopped</source>
        <comment>batchStopped</comment>
        <extracomment>Builder: The outcome of one player of --batch.</extracomment>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>The option --jobs needs a number from 1 to %1$ld, not &quot;%2$@&quot;.</source>
        <comment>theOptionJobsNeedsANumber</comment>
        <extracomment>Builder: A usage failure of --batch; %1$ld is the most jobs, %2$@ what was given.</extracomment>
        <translation>L’option --jobs attend un nombre de 1 à %1$ld, pas «&#xa0;%2$@&#xa0;».</translation>
    </message>
    <message>
        <source>exists</source>
        <comment>batchOutputExists</comment>
        <extracomment>Builder: Why --batch skipped a player: its output is there already.</extracomment>
        <translation>existe</translation>
    </message>
    <message numerus="yes">
        <source>%1$@ (slot %2$ld, %n disks)</source>
        <comment>batchPlanTitle</comment>
        <extracomment>Builder: A title of the --batch plan: the player, its slot, its disks.</extracomment>
        <translation>
            <numerusform>%1$@ (slot %2$ld, %n disque)</numerusform>
            <numerusform>%1$@ (slot %2$ld, %n disques)</numerusform>
        </translation>
    </message>
    <message>
        <source>  Warning: %1$@</source>
        <comment>batchPlanWarning</comment>
        <extracomment>Builder: A warning of the --batch plan.</extracomment>
        <translation>  Attention&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>Skipped %1$@: %2$@</source>
        <comment>batchSkippedFile</comment>
        <extracomment>Builder: A file --batch does not use: its path and the reason.</extracomment>
        <translation>Ignoré %1$@&#xa0;: %2$@</translation>
    </message>
    <message>
        <source>Made %1$ld, updated %2$ld, skipped %3$ld, failed %4$ld</source>
        <comment>batchSummary</comment>
        <extracomment>Builder: The summary of --batch: players made, updated, skipped and failed.</extracomment>
        <translation>Créés %1$ld, mis à jour %2$ld, ignorés %3$ld, en échec %4$ld</translation>
    </message>
    <message>
        <source>; stopped before %1$ld</source>
        <comment>batchSummaryStopped</comment>
        <extracomment>Builder: Part of the summary of --batch when it was stopped.</extracomment>
        <translation>&#x202f;; arrêt avant %1$ld</translation>
    </message>
    <message numerus="yes">
        <source> of %n players</source>
        <comment>batchSummaryOf</comment>
        <extracomment>Builder: Part of the summary of --batch: the number of players planned.</extracomment>
        <translation>
            <numerusform> sur %n lecteur</numerusform>
            <numerusform> sur %n lecteurs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n files were not disk images or could not be read</source>
        <comment>batchSummaryFilesSkipped</comment>
        <extracomment>Builder: Part of the summary of --batch: files that were left out.</extracomment>
        <translation>
            <numerusform>&#x202f;; %n fichier n’était pas une image disque ou n’a pas pu être lu</numerusform>
            <numerusform>&#x202f;; %n fichiers n’étaient pas des images disque ou n’ont pas pu être lus</numerusform>
        </translation>
    </message>
    <message>
        <source>%1$ld of %2$ld done</source>
        <comment>batchProgressDone</comment>
        <extracomment>Builder: The progress line of --batch: players done of all.</extracomment>
        <translation>%1$ld sur %2$ld terminés</translation>
    </message>
    <message numerus="yes">
        <source>, %n failed</source>
        <comment>batchProgressFailed</comment>
        <extracomment>Builder: Part of the progress line of --batch.</extracomment>
        <translation>
            <numerusform>, %n en échec</numerusform>
            <numerusform>, %n en échec</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1$@ left</source>
        <comment>batchProgressLeft</comment>
        <extracomment>Builder: Part of the progress line of --batch: the time left, as 1:05.</extracomment>
        <translation>, encore %1$@</translation>
    </message>
    <message>
        <source>The option --inspect needs paths, not an empty text.</source>
        <comment>theOptionInspectNeedsPaths</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>L’option --inspect attend des chemins, pas un texte vide.</translation>
    </message>
    <message>
        <source>The option --inspect needs at least one disk image.</source>
        <comment>theOptionInspectNeedsAtLeast</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>L’option --inspect attend au moins une image disque.</translation>
    </message>
    <message>
        <source>Warning: the disk in the startup drive, &quot;%1$@&quot;, does not start: %2$@</source>
        <comment>warningTheDiskInTheStartup</comment>
        <extracomment>Builder: Printed by --export and --update; %1$@ is a file name, %2$@ the reason.</extracomment>
        <translation>Attention&#xa0;: le disque de l’unité de démarrage, «&#xa0;%1$@&#xa0;», ne démarre pas&#xa0;: %2$@</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <comment>theNameIsNotValidUtf8</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Le nom n’est pas de l’UTF-8 valide.</translation>
    </message>
    <message>
        <source>13-sector disk, contents not read</source>
        <comment>thirteenSectorDiskContentsNotRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>disque à 13 secteurs, contenu non lu</translation>
    </message>
    <message>
        <source>Track 0, sector 0 could not be read.</source>
        <comment>track0Sector0CouldNotBeRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>La piste 0, secteur 0 n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>Track 0, sector 0 holds no boot code.</source>
        <comment>track0Sector0HoldsNoBootCode</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>La piste 0, secteur 0 ne contient pas de code de démarrage.</translation>
    </message>
    <message>
        <source>Tracks 0 to 2 are free for files: DOS is not on them.</source>
        <comment>tracks0To2AreFreeForFiles</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Les pistes 0 à 2 sont libres pour des fichiers&#xa0;: DOS n’y est pas.</translation>
    </message>
    <message>
        <source>DOS 3.3: boot code in track 0, sector 0 and DOS on tracks 0 to 2.</source>
        <comment>dos33BootCodeInTrack0</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>DOS 3.3&#xa0;: code de démarrage en piste 0, secteur 0 et DOS sur les pistes 0 à 2.</translation>
    </message>
    <message>
        <source>Whether an HFS volume starts is not judged.</source>
        <comment>whetherAnHfsVolumeStarts</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>Le démarrage d’un volume HFS n’est pas évalué.</translation>
    </message>
    <message>
        <source>GS/OS: boot code in block 0 and SYSTEM/START.GS.OS.</source>
        <comment>gsosBootCodeInBlock0</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>GS/OS&#xa0;: code de démarrage dans le bloc 0 et SYSTEM/START.GS.OS.</translation>
    </message>
    <message>
        <source>This disk does not start: %1$@</source>
        <comment>thisDiskDoesNotStart</comment>
        <extracomment>Builder: The tool tip of the warning mark beside the disk in the startup drive; then the reason.</extracomment>
        <translation>Ce disque ne démarre pas&#xa0;: %1$@</translation>
    </message>
    <message numerus="yes">
        <source>%n blocks free</source>
        <comment>diskBlocksFree</comment>
        <extracomment>Builder: A line of a disk row&apos;s tool tip: the free 512-byte blocks of its volume.</extracomment>
        <translation>
            <numerusform>%n bloc libre</numerusform>
            <numerusform>%n blocs libres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sectors free</source>
        <comment>diskSectorsFree</comment>
        <extracomment>Builder: A line of a disk row&apos;s tool tip: the free sectors of a DOS 3.3 disk.</extracomment>
        <translation>
            <numerusform>%n secteur libre</numerusform>
            <numerusform>%n secteurs libres</numerusform>
        </translation>
    </message>
    <message>
        <source>Starts: %1$@</source>
        <comment>diskStarts</comment>
        <translation>Démarre&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>Does not start: %1$@</source>
        <comment>diskDoesNotStart</comment>
        <translation>Ne démarre pas&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>Use Disk Titles</source>
        <comment>useDiskTitles</comment>
        <extracomment>Builder: Edit menu command: names the player and its disks after the titles the disks carry.</extracomment>
        <translation>Utiliser les titres des disques</translation>
    </message>
    <message>
        <source>It was still running %1$ld seconds after the stop; its work was removed.</source>
        <comment>batchPlayerDidNotStop</comment>
        <extracomment>Builder: Why --batch reports a player that did not stop when it was stopped.</extracomment>
        <translation>Il tournait encore %1$ld secondes après l’arrêt&#xa0;; son travail a été supprimé.</translation>
    </message>
    <message>
        <source>Choose a Folder of Disk Images</source>
        <comment>chooseFolderOfDiskImages</comment>
        <extracomment>Builder: The title of the panel that chooses the collection folder of New Players from Folder.</extracomment>
        <translation>Choisir un dossier d’images disque</translation>
    </message>
    <message>
        <source>Choose Where the Players Go</source>
        <comment>chooseWhereThePlayersGo</comment>
        <extracomment>Builder: The title of the panel that chooses where New Players from Folder puts the players.</extracomment>
        <translation>Choisir le dossier des lecteurs</translation>
    </message>
    <message>
        <source>There are no disk images in this folder.</source>
        <comment>noDiskImagesInFolder</comment>
        <extracomment>Builder: New Players from Folder found nothing to make.</extracomment>
        <translation>Ce dossier ne contient aucune image disque.</translation>
    </message>
    <message>
        <source>New Players from Folder…</source>
        <comment>newPlayersFromFolder</comment>
        <extracomment>Builder: File menu command: a player for every title in a folder of disk images.</extracomment>
        <translation>Nouveaux lecteurs depuis un dossier…</translation>
    </message>
    <message>
        <source>Making the players…</source>
        <comment>makingPlayers</comment>
        <extracomment>Builder: Status of long work: the players of a folder&apos;s titles are being made.</extracomment>
        <translation>Création des lecteurs…</translation>
    </message>
    <message>
        <source>New Players from Folder</source>
        <comment>folderPlanWindowTitle</comment>
        <extracomment>Builder: The title of the window that shows the plan of New Players from Folder.</extracomment>
        <translation>Nouveaux lecteurs depuis un dossier</translation>
    </message>
    <message>
        <source>Players for the disk images in “%1$@”, made in “%2$@”:</source>
        <comment>folderPlanHeading</comment>
        <extracomment>Builder: Above the plan of New Players from Folder. folder: runtime text; keep its placeholder; output: runtime text; keep its placeholder</extracomment>
        <translation>Lecteurs pour les images disque de «&#xa0;%1$@&#xa0;», créés dans «&#xa0;%2$@&#xa0;»&#xa0;:</translation>
    </message>
    <message>
        <source>Update players that are already there</source>
        <comment>folderPlanReplace</comment>
        <extracomment>Builder: A choice of New Players from Folder: players already there are updated instead of skipped.</extracomment>
        <translation>Mettre à jour les lecteurs déjà présents</translation>
    </message>
    <message>
        <source>Make Players</source>
        <comment>folderPlanMake</comment>
        <extracomment>Builder: The button of the plan of New Players from Folder that makes the players.</extracomment>
        <translation>Créer les lecteurs</translation>
    </message>
    <message>
        <source>exists, will be updated</source>
        <comment>folderPlanReplaced</comment>
        <extracomment>Builder: The plan of New Players from Folder: this title&apos;s player is there and is replaced.</extracomment>
        <translation>existe, sera mis à jour</translation>
    </message>
    <message>
        <source>exists, skipped</source>
        <comment>folderPlanExists</comment>
        <extracomment>Builder: The plan of New Players from Folder: this title&apos;s player is there and is left.</extracomment>
        <translation>existe, ignoré</translation>
    </message>
    <message>
        <source>Title</source>
        <comment>folderPlanTitle</comment>
        <extracomment>Builder: A column of the plan of New Players from Folder.</extracomment>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Disks</source>
        <comment>folderPlanDisks</comment>
        <extracomment>Builder: A column of the plan of New Players from Folder: the disk images, in order.</extracomment>
        <translation>Disques</translation>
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
        <translation>Remarques</translation>
    </message>
    <message>
        <source>The option %1$@ needs a file name ending in .json, not &quot;%2$@&quot;.</source>
        <comment>theOptionNeedsAJsonFileName</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend un nom de fichier en .json, pas «&#xa0;%2$@&#xa0;».</translation>
    </message>
    <message>
        <source>Batch (%1$@ also takes %2$@ and %3$@):</source>
        <comment>batchOptions</comment>
        <extracomment>Builder: The heading of the --batch options. batch: the option word; settings: option words; last: an option word; keep the placeholders</extracomment>
        <translation>Lot (%1$@ accepte aussi %2$@ et %3$@)&#xa0;:</translation>
    </message>
    <message>
        <source>DISK</source>
        <comment>valueDisk</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>DISQUE</translation>
    </message>
    <message>
        <source>DISK...</source>
        <comment>valueDisks</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>DISQUE...</translation>
    </message>
    <message>
        <source>TEMPLATE.app</source>
        <comment>valueTemplate</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>MODÈLE.app</translation>
    </message>
    <message>
        <source>PLAYER.app</source>
        <comment>valuePlayer</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>LECTEUR.app</translation>
    </message>
    <message>
        <source>KIND</source>
        <comment>valueKind</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: the kind of a blank disk.</extracomment>
        <translation>TYPE</translation>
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
        <translation>CHEMIN</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <comment>valueFolder</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: the folder of a collection.</extracomment>
        <translation>DOSSIER</translation>
    </message>
    <message>
        <source>OUT</source>
        <comment>valueOutputFolder</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help: the folder the players go to.</extracomment>
        <translation>SORTIE</translation>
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
        <translation>FICHIER.json</translation>
    </message>
    <message>
        <source>TEXT</source>
        <comment>valueText</comment>
        <extracomment>Builder: The name of a value in --help.</extracomment>
        <translation>TEXTE</translation>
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
        <translation>VITESSE</translation>
    </message>
    <message>
        <source>KB</source>
        <comment>valueKilobytes</comment>
        <extracomment>Builder: The name of a value in --help: kilobytes.</extracomment>
        <translation>KO</translation>
    </message>
    <message>
        <source>IMAGE</source>
        <comment>valueImage</comment>
        <extracomment>Builder: The name of a value in --help: a picture file.</extracomment>
        <translation>IMAGE</translation>
    </message>
    <message>
        <source>NAME</source>
        <comment>valueName</comment>
        <extracomment>Builder: The name of a value in --help: the player&apos;s name.</extracomment>
        <translation>NOM</translation>
    </message>
    <message>
        <source>DIR</source>
        <comment>valueSnapshotFolder</comment>
        <extracomment>Builder: The name of a value in --help: a snapshot folder.</extracomment>
        <translation>DOSSIER</translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <comment>valueSettings</comment>
        <extracomment>Builder: Stands for the settings in the usage lines of --help.</extracomment>
        <translation>RÉGLAGES</translation>
    </message>
    <message>
        <source>%1$@ or %2$@</source>
        <comment>memoryChoices</comment>
        <extracomment>Builder: Formatted message. sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder</extracomment>
        <translation>%1$@ ou %2$@</translation>
    </message>
    <message>
        <source>the startup slot: %1$@ or %2$@</source>
        <comment>theStartupSlot56Or</comment>
        <extracomment>Builder: Formatted message. slots: runtime text; keep its placeholder; last: runtime text; keep its placeholder</extracomment>
        <translation>le slot de démarrage&#xa0;: %1$@ ou %2$@</translation>
    </message>
    <message>
        <source>remove the player&apos;s startup snapshot (%1$@ only)</source>
        <comment>removeThePlayersStartupSnapshotUpdate</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder</extracomment>
        <translation>retirer l’instantané de démarrage du lecteur (%1$@ seulement)</translation>
    </message>
    <message>
        <source>three drive counts A,B,C (0-%1$@, 0-%2$@, 0-%3$@)</source>
        <comment>threeDriveCountsABC02</comment>
        <extracomment>Builder: Formatted message. Each placeholder is the most drives of slot 6, 5 and 7; keep them</extracomment>
        <translation>trois nombres d’unités A,B,C (0-%1$@, 0-%2$@, 0-%3$@)</translation>
    </message>
    <message>
        <source>drive counts of slot 6 (0-%1$@), slot 5 (0-%2$@), slot 7 (0-%3$@)</source>
        <comment>driveCountsOfSlot602</comment>
        <extracomment>Builder: Formatted message. Each placeholder is the most drives of slot 6, 5 and 7; keep them</extracomment>
        <translation>nombre d’unités du slot 6 (0-%1$@), du slot 5 (0-%2$@), du slot 7 (0-%3$@)</translation>
    </message>
    <message>
        <source>An updated player keeps its own speed unless one is chosen above; it takes the expansion RAM and full screen set here.</source>
        <comment>folderPlanUpdateNote</comment>
        <extracomment>Builder: Below the choice of New Players from Folder to update existing players: which settings an update changes.</extracomment>
        <translation>Un lecteur mis à jour garde sa propre vitesse, sauf si une vitesse est choisie ci-dessus&#xa0;; il prend l’extension RAM et le plein écran réglés ici.</translation>
    </message>
    <message>
        <source>Every player</source>
        <comment>folderPlanEveryPlayer</comment>
        <extracomment>Builder: The title of the settings every player of New Players from Folder shares.</extracomment>
        <translation>Pour chaque lecteur</translation>
    </message>
    <message>
        <source>As the disks suit (1.0 or 2.8 MHz)</source>
        <comment>folderPlanSpeedAsDisksSuit</comment>
        <extracomment>Builder: The first speed of New Players from Folder: each title&apos;s disks pick its speed.</extracomment>
        <translation>Selon les disques (1,0 ou 2,8&#xa0;MHz)</translation>
    </message>
    <message>
        <source>As the disks suit: 1.0 MHz for a title that starts from a 5.25-inch disk, 2.8 MHz for a 3.5-inch or hard disk.</source>
        <comment>folderPlanSpeedHint</comment>
        <extracomment>Builder: The tip of the speed of New Players from Folder.</extracomment>
        <translation>Selon les disques&#xa0;: 1,0&#xa0;MHz pour un titre qui démarre d’un disque 5,25&#xa0;pouces, 2,8&#xa0;MHz pour un disque 3,5&#xa0;pouces ou un disque dur.</translation>
    </message>
    <message>
        <source>Warning: &quot;%1$@&quot; is packed as it is, but its content shows no disk image: %2$@</source>
        <comment>warningPackedAsItIs</comment>
        <extracomment>Builder: Printed when a disk named on the command line is packed although its content shows no disk image; %1$@ is the file, %2$@ why.</extracomment>
        <translation>Avertissement&#xa0;: «&#xa0;%1$@&#xa0;» est empaqueté tel quel, mais son contenu ne montre aucune image disque&#xa0;: %2$@</translation>
    </message>
    <message>
        <source>Not a disk image: %1$@</source>
        <comment>notADiskImageBecause</comment>
        <extracomment>Builder: Why a file is taken for no disk image; %1$@ is the reason.</extracomment>
        <translation>Pas une image disque&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>it cannot be read (%1$@).</source>
        <comment>itCannotBeRead</comment>
        <extracomment>Builder: Why a file is no disk image; %1$@ is the system&apos;s reason.</extracomment>
        <translation>il ne peut pas être lu (%1$@).</translation>
    </message>
    <message>
        <source>it is not a regular file.</source>
        <comment>itIsNotARegularFile</comment>
        <extracomment>Builder: Why a file is no disk image.</extracomment>
        <translation>ce n’est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>it is empty.</source>
        <comment>itIsEmpty</comment>
        <extracomment>Builder: Why a file is no disk image.</extracomment>
        <translation>il est vide.</translation>
    </message>
    <message>
        <source>its 2IMG header does not hold together.</source>
        <comment>its2ImgHeaderDoesNotHold</comment>
        <extracomment>Builder: Why a file is no disk image.</extracomment>
        <translation>son en-tête 2IMG n’est pas cohérent.</translation>
    </message>
    <message>
        <source>%1$ld bytes are not 35 to 40 whole NIB tracks.</source>
        <comment>bytesAreNotWholeNibTracks</comment>
        <extracomment>Builder: Why a file is no disk image; %1$ld is its size in bytes.</extracomment>
        <translation>%1$ld octets ne font pas 35 à 40 pistes NIB entières.</translation>
    </message>
    <message>
        <source>%1$ld bytes are not whole 512-byte blocks.</source>
        <comment>bytesAreNotWholeBlocks</comment>
        <extracomment>Builder: Why a file is no disk image; %1$ld is its size in bytes.</extracomment>
        <translation>%1$ld octets ne font pas des blocs entiers de 512 octets.</translation>
    </message>
    <message>
        <source>%1$ld bytes are no floppy&apos;s size and not whole 512-byte blocks past 800 KB.</source>
        <comment>bytesAreNoFloppySize</comment>
        <extracomment>Builder: Why a file is no disk image; %1$ld is its size in bytes.</extracomment>
        <translation>%1$ld octets ne sont ni la taille d’une disquette ni des blocs entiers de 512 octets au-delà de 800 Ko.</translation>
    </message>
    <message>
        <source>Save cancelled: the player was not changed.</source>
        <comment>saveCancelled</comment>
        <extracomment>Builder: The line under the form after a save was cancelled; the edits are still in the form.</extracomment>
        <translation>Enregistrement annulé&#xa0;: le lecteur n’a pas été modifié.</translation>
    </message>
    <message>
        <source>Cancelled: no player was created.</source>
        <comment>createCancelled</comment>
        <extracomment>Builder: The line under the form after creating a player was cancelled.</extracomment>
        <translation>Annulé&#xa0;: aucun lecteur n’a été créé.</translation>
    </message>
    <message>
        <source>Could not create player</source>
        <comment>couldNotCreatePlayer</comment>
        <extracomment>Builder: The heading of the alert when a new or temporary player could not be made.</extracomment>
        <translation>Impossible de créer le lecteur</translation>
    </message>
    <message>
        <source>Could not save changes</source>
        <comment>couldNotSaveChanges</comment>
        <extracomment>Builder: The heading of the alert when the changes to an opened player could not be saved.</extracomment>
        <translation>Impossible d’enregistrer les modifications</translation>
    </message>
    <message>
        <source>Could not open player</source>
        <comment>couldNotOpenPlayer</comment>
        <extracomment>Builder: The heading of the alert when a player could not be opened.</extracomment>
        <translation>Impossible d’ouvrir le lecteur</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1$@?</source>
        <comment>saveChangesTo</comment>
        <extracomment>Builder: Question before edits of an opened player are given up; %1$@ is the player&apos;s file name.</extracomment>
        <translation>Voulez-vous enregistrer les modifications de %1$@&#xa0;?</translation>
    </message>
    <message>
        <source>Do you want to create the player “%1$@” first?</source>
        <comment>createPlayerFirst</comment>
        <extracomment>Builder: Question before a new player that was never saved is given up; %1$@ is its name.</extracomment>
        <translation>Voulez-vous d’abord créer le lecteur «&#xa0;%1$@&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>Your changes are lost if you don&apos;t save them.</source>
        <comment>changesLostUnlessSaved</comment>
        <extracomment>Builder: Below the question whether to save changes.</extracomment>
        <translation>Vos modifications seront perdues si vous ne les enregistrez pas.</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <comment>dontSave</comment>
        <extracomment>Builder: Button of the question whether to save changes: gives them up.</extracomment>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>cancelUnsaved</comment>
        <extracomment>Builder: Button of the question whether to save changes: keeps everything as it is.</extracomment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Warning: &quot;%1$@&quot; was written as a .%2$@ image, which its name does not say.</source>
        <comment>warningWasWrittenAsImage</comment>
        <extracomment>Builder: Formatted message. path: runtime text; keep its placeholder; extension: runtime text; keep its placeholder</extracomment>
        <translation>Attention&#xa0;: «&#xa0;%1$@&#xa0;» a été écrit comme image .%2$@, ce que son nom ne dit pas.</translation>
    </message>
    <message>
        <source>Track 0 cannot be read.</source>
        <comment>track0CannotBeRead</comment>
        <extracomment>Builder: User-visible label, instruction, or error message.</extracomment>
        <translation>La piste 0 ne peut pas être lue.</translation>
    </message>
    <message>
        <source>%1$@ was taken out of %2$@.</source>
        <comment>diskTakenOutOfDrive</comment>
        <extracomment>Builder: The line under the form when a disk is put into a drive another disk was in; %1$@ is that other disk&apos;s name, %2$@ the drive.</extracomment>
        <translation>%1$@ a été retiré de %2$@.</translation>
    </message>
    <message>
        <source>The option %1$@ takes its value as the next argument, not after &quot;=&quot; as in %2$@.</source>
        <comment>theOptionTakesItsValueAsTheNext</comment>
        <extracomment>Builder: Formatted message. option: runtime text, an option word; keep its placeholder; argument: runtime text, the option word joined to a value by &quot;=&quot;; keep its placeholder</extracomment>
        <translation>L’option %1$@ prend sa valeur dans l’argument suivant, pas après «&#xa0;=&#xa0;» comme dans %2$@.</translation>
    </message>
    <message>
        <source>Unknown option %1$@. Did you mean %2$@?</source>
        <comment>unknownOptionDidYouMean</comment>
        <extracomment>Builder: Formatted message. option: runtime text, the unknown argument; keep its placeholder; nearest: runtime text, the option word it is closest to; keep its placeholder</extracomment>
        <translation>Option inconnue %1$@. Vouliez-vous dire %2$@&#xa0;?</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot;</source>
        <comment>quotedIgnoredArgument</comment>
        <extracomment>Builder: Formatted message. One argument the window ignores, in the quotes of the language. argument: runtime text; keep its placeholder</extracomment>
        <translation>«&#xa0;%1$@&#xa0;»</translation>
    </message>
    <message>
        <source>brindle: the window ignores %1$@; see brindle --help for the command line.</source>
        <comment>theWindowIgnores</comment>
        <extracomment>Builder: Formatted message. arguments: runtime text, the ignored arguments, each in quotes, joined by commas; keep its placeholder</extracomment>
        <translation>brindle&#xa0;: la fenêtre ne tient pas compte de %1$@&#xa0;; voir brindle --help pour la ligne de commande.</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>helpMenu</comment>
        <extracomment>Builder: The Help menu&apos;s title.</extracomment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Brindle Help</source>
        <comment>brindleHelp</comment>
        <extracomment>Builder: Help menu command: opens the manual.</extracomment>
        <translation>Aide de Brindle</translation>
    </message>
    <message>
        <source>Replace</source>
        <comment>replace</comment>
        <extracomment>Builder: The button that replaces an existing file chosen in a save panel.</extracomment>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>%1$@ already exists in the folder %2$@.
Do you want to replace it?</source>
        <comment>alreadyExistsInTheFolder</comment>
        <extracomment>Builder: Formatted message. filename: runtime text; folder: runtime text; keep their placeholders</extracomment>
        <translation>«&#xa0;%1$@&#xa0;» existe déjà dans le dossier «&#xa0;%2$@&#xa0;».
Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>The disks carry different titles: %1$@.</source>
        <comment>theDisksCarryDifferentTitles</comment>
        <extracomment>Builder: A warning of a batch plan; %1$@ is the disks&apos; titles, each in quotes, separated by commas.</extracomment>
        <translation>Les disques portent des titres différents&#xa0;: %1$@.</translation>
    </message>
    <message>
        <source>An alternate dump of &quot;%1$@&quot;.</source>
        <comment>anAlternateDumpOf</comment>
        <extracomment>Builder: Why --batch leaves out a file; %1$@ is the file name of the dump it uses.</extracomment>
        <translation>Une autre copie de «&#xa0;%1$@&#xa0;».</translation>
    </message>
    <message>
        <source>a player of every dump ([a], [cr]...), not only the best one</source>
        <comment>aPlayerOfEveryDump</comment>
        <extracomment>Builder: What the --all-dumps option of --batch means.</extracomment>
        <translation>un lecteur pour chaque copie ([a], [cr]…), pas seulement pour la meilleure</translation>
    </message>
    <message numerus="yes">
        <source>; %n alternate dumps were left out</source>
        <comment>batchSummaryDumpsLeftOut</comment>
        <extracomment>Builder: Part of the summary of --batch: dumps left out because a better dump of the same disk was used.</extracomment>
        <translation>
            <numerusform>&#x202f;; %n autre copie a été laissée de côté</numerusform>
            <numerusform>&#x202f;; %n autres copies ont été laissées de côté</numerusform>
        </translation>
    </message>
    <message>
        <source>Error:</source>
        <comment>inspectError</comment>
        <extracomment>Builder: A label of the --inspect view.</extracomment>
        <translation>Erreur&#xa0;:</translation>
    </message>
    <message>
        <source>Title:</source>
        <comment>inspectTitle</comment>
        <extracomment>Builder: A label of the --inspect view: the title of the disk&apos;s software.</extracomment>
        <translation>Titre&#xa0;:</translation>
    </message>
    <message>
        <source>Side:</source>
        <comment>inspectSide</comment>
        <extracomment>Builder: A label of the --inspect view: which disk or side of a set this one is.</extracomment>
        <translation>Face&#xa0;:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <comment>inspectKind</comment>
        <extracomment>Builder: A label of the --inspect view: the kind of disk and the slot it starts from.</extracomment>
        <translation>Type&#xa0;:</translation>
    </message>
    <message>
        <source>Image:</source>
        <comment>inspectImage</comment>
        <extracomment>Builder: A label of the --inspect view: the disk image&apos;s container format.</extracomment>
        <translation>Image&#xa0;:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <comment>inspectComment</comment>
        <extracomment>Builder: A label of the --inspect view: the comment of a 2IMG image.</extracomment>
        <translation>Commentaire&#xa0;:</translation>
    </message>
    <message>
        <source>File system:</source>
        <comment>inspectFileSystem</comment>
        <extracomment>Builder: A label of the --inspect view.</extracomment>
        <translation>Système de fichiers&#xa0;:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <comment>inspectVolume</comment>
        <extracomment>Builder: A label of the --inspect view: the name of the disk&apos;s volume.</extracomment>
        <translation>Volume&#xa0;:</translation>
    </message>
    <message>
        <source>Files:</source>
        <comment>inspectFiles</comment>
        <extracomment>Builder: A label of the --inspect view: the files in every folder of the disk.</extracomment>
        <translation>Fichiers&#xa0;:</translation>
    </message>
    <message>
        <source>Top folder:</source>
        <comment>inspectTopFolder</comment>
        <extracomment>Builder: A label of the --inspect view: the names in the disk&apos;s top folder (a DOS 3.3 catalog too).</extracomment>
        <translation>Dossier racine&#xa0;:</translation>
    </message>
    <message>
        <source>Free space:</source>
        <comment>inspectFreeSpace</comment>
        <extracomment>Builder: A label of the --inspect view.</extracomment>
        <translation>Espace libre&#xa0;:</translation>
    </message>
    <message>
        <source>Starts:</source>
        <comment>inspectStarts</comment>
        <extracomment>Builder: A label of the --inspect view: whether the disk starts the machine.</extracomment>
        <translation>Démarre&#xa0;:</translation>
    </message>
    <message>
        <source>Why not:</source>
        <comment>inspectWhyNot</comment>
        <extracomment>Builder: A label of the --inspect view: why a disk does not start, or why that cannot be told.</extracomment>
        <translation>Raison&#xa0;:</translation>
    </message>
    <message>
        <source>Damaged sectors:</source>
        <comment>inspectDamagedSectors</comment>
        <extracomment>Builder: A label of the --inspect view: sectors that failed their checksum or were never found.</extracomment>
        <translation>Secteurs abîmés&#xa0;:</translation>
    </message>
    <message>
        <source>Note:</source>
        <comment>inspectNote</comment>
        <extracomment>Builder: A label of the --inspect view: why the contents were not read.</extracomment>
        <translation>Remarque&#xa0;:</translation>
    </message>
    <message>
        <source>5.25-inch floppy</source>
        <comment>inspectKindFloppy525</comment>
        <extracomment>Builder: The kind of a disk in the --inspect view.</extracomment>
        <translation>disquette 5,25&#xa0;pouces</translation>
    </message>
    <message>
        <source>3.5-inch floppy</source>
        <comment>inspectKindFloppy35</comment>
        <extracomment>Builder: The kind of a disk in the --inspect view.</extracomment>
        <translation>disquette 3,5&#xa0;pouces</translation>
    </message>
    <message>
        <source>hard disk</source>
        <comment>inspectKindHardDisk</comment>
        <extracomment>Builder: The kind of a disk in the --inspect view.</extracomment>
        <translation>disque dur</translation>
    </message>
    <message>
        <source>raw sectors</source>
        <comment>inspectRawSectors</comment>
        <extracomment>Builder: The container of a disk image in the --inspect view: sectors one after another, no header.</extracomment>
        <translation>secteurs bruts</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>inspectUnknownFileSystem</comment>
        <extracomment>Builder: The file system of a disk in the --inspect view, when none is recognised.</extracomment>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>%1$@ of %2$@</source>
        <comment>inspectFreeOfTotal</comment>
        <extracomment>Builder: Free space in the --inspect view. free: a size; total: a size; keep the placeholders</extracomment>
        <translation>%1$@ sur %2$@</translation>
    </message>
    <message>
        <source>not known</source>
        <comment>inspectStartsNotKnown</comment>
        <extracomment>Builder: Whether a disk starts, in the --inspect view, when it cannot be told.</extracomment>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>yes</source>
        <comment>inspectStartsYes</comment>
        <extracomment>Builder: Whether a disk starts, in the --inspect view.</extracomment>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <comment>inspectStartsNo</comment>
        <extracomment>Builder: Whether a disk starts, in the --inspect view.</extracomment>
        <translation>non</translation>
    </message>
    <message numerus="yes">
        <source>%n with a failed checksum</source>
        <comment>inspectBadSectors</comment>
        <extracomment>Builder: Damaged sectors in the --inspect view. count: numeric value</extracomment>
        <translation>
            <numerusform>%n à la somme de contrôle fausse</numerusform>
            <numerusform>%n aux sommes de contrôle fausses</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n never found</source>
        <comment>inspectMissingSectors</comment>
        <extracomment>Builder: Damaged sectors in the --inspect view. count: numeric value</extracomment>
        <translation>
            <numerusform>%n jamais trouvé</numerusform>
            <numerusform>%n jamais trouvés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <comment>inspectAndMore</comment>
        <extracomment>Builder: After the names the --inspect view lists of a folder. count: numeric value</extracomment>
        <translation>
            <numerusform>… et %n autre</numerusform>
            <numerusform>… et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>%1$@ (slot %2$ld)</source>
        <comment>inspectKindInSlot</comment>
        <extracomment>Builder: The kind of a disk and the slot it starts from, in the --inspect view. kind: runtime text; slot: numeric value; keep the placeholders</extracomment>
        <translation>%1$@ (slot %2$ld)</translation>
    </message>
    <message>
        <source>%1$@ MB</source>
        <comment>inspectMegabytes</comment>
        <extracomment>Builder: A size in the --inspect view. size: a number; keep the placeholder</extracomment>
        <translation>%1$@&#xa0;Mo</translation>
    </message>
    <message>
        <source>%1$@ KB</source>
        <comment>inspectKilobytes</comment>
        <extracomment>Builder: A size in the --inspect view. size: a number; keep the placeholder</extracomment>
        <translation>%1$@&#xa0;Ko</translation>
    </message>
    <message>
        <source>The name &quot;%1$@&quot; is not valid UTF-8, so it cannot be read; rename the file to read it.</source>
        <comment>theNameIsNotValidUtf8SoIt</comment>
        <extracomment>Builder: Formatted message. name: runtime text; keep its placeholder</extracomment>
        <translation>Le nom «&#xa0;%1$@&#xa0;» n’est pas de l’UTF-8 valide&#xa0;; il ne peut donc pas être lu&#xa0;: renommez le fichier pour le lire.</translation>
    </message>
    <message>
        <source>(what is on each disk; JSON lines when piped or with --json)</source>
        <comment>whatIsOnEachDiskJsonLines</comment>
        <extracomment>Builder: The remark after the usage line of --inspect in --help.</extracomment>
        <translation>(le contenu de chaque disque&#xa0;; des lignes JSON vers un tube ou avec --json)</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <comment>openOutputFolder</comment>
        <extracomment>Builder: The button of the summary of New Players from Folder that opens the folder of the players.</extracomment>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Making “%1$@”…</source>
        <comment>makingTitle</comment>
        <extracomment>Builder: Status of long work: the player of this title is being made. title: runtime text; keep its placeholder</extracomment>
        <translation>Création de «&#xa0;%1$@&#xa0;»…</translation>
    </message>
    <message>
        <source>%1$ld of %2$ld</source>
        <comment>workCountOf</comment>
        <extracomment>Builder: The progress of New Players from Folder: players done of all. done: numeric value; total: numeric value</extracomment>
        <translation>%1$ld sur %2$ld</translation>
    </message>
    <message>
        <source>The selected title in full: its disks and every note.</source>
        <comment>folderPlanDetailsHint</comment>
        <extracomment>Builder: The tip of the pane below the plan of New Players from Folder that shows the selected row in full.</extracomment>
        <translation>Le titre sélectionné en entier&#xa0;: ses disques et toutes les remarques.</translation>
    </message>
    <message>
        <source>Another title is named “%1$@” too: rename one of them.</source>
        <comment>folderPlanSameName</comment>
        <extracomment>Builder: The plan of New Players from Folder: two titles were given one name. name: runtime text; keep its placeholder</extracomment>
        <translation>Un autre titre s’appelle aussi «&#xa0;%1$@&#xa0;»&#xa0;: renommez l’un des deux.</translation>
    </message>
    <message>
        <source>Enter a shorter name: this one is too long for a file name.</source>
        <comment>folderPlanNameTooLong</comment>
        <extracomment>Builder: The plan of New Players from Folder refuses a title&apos;s new name.</extracomment>
        <translation>Saisissez un nom plus court&#xa0;: celui-ci est trop long pour un nom de fichier.</translation>
    </message>
    <message>
        <source>The option %1$@ needs a name ending in .app, .zip or .dmg, not &quot;%2$@&quot;.</source>
        <comment>theOptionNeedsANameEndingAppZipDmg</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend un nom en .app, .zip ou .dmg, pas «&#xa0;%2$@&#xa0;».</translation>
    </message>
    <message>
        <source>NAME.app|NAME.zip|NAME.dmg</source>
        <comment>valueOutputWithDiskImage</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>NOM.app|NOM.zip|NOM.dmg</translation>
    </message>
    <message>
        <source>ARCHIVE.zip|ARCHIVE.dmg</source>
        <comment>valueArchiveOrDiskImage</comment>
        <extracomment>Builder: The name of a value in the usage lines of --help.</extracomment>
        <translation>ARCHIVE.zip|ARCHIVE.dmg</translation>
    </message>
    <message>
        <source>disk images (.dmg) instead of .app bundles</source>
        <comment>diskImagesInsteadOfApp</comment>
        <extracomment>Builder: What the --dmg option of --batch means.</extracomment>
        <translation>des images disque (.dmg) au lieu de paquets .app</translation>
    </message>
    <message>
        <source>The option %1$@ needs an archive name ending in .zip or .dmg, not &quot;%2$@&quot;.</source>
        <comment>theOptionNeedsAnArchiveOrDiskImageName</comment>
        <extracomment>Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder</extracomment>
        <translation>L’option %1$@ attend un nom d’archive en .zip ou .dmg, pas «&#xa0;%2$@&#xa0;».</translation>
    </message>
    <message>
        <source>Zip archive</source>
        <comment>zipArchiveType</comment>
        <extracomment>Builder: A file type of the Create Player save panel: the player as a zip archive.</extracomment>
        <translation>Archive zip</translation>
    </message>
    <message>
        <source>Disk image</source>
        <comment>diskImageType</comment>
        <extracomment>Builder: A file type of the save panels: the player as a Mac disk image.</extracomment>
        <translation>Image disque</translation>
    </message>
    <message>
        <source>Disk image created: %1$@</source>
        <comment>diskImageCreatedAt</comment>
        <extracomment>Builder: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Image disque créée&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>Could not make disk image</source>
        <comment>couldNotMakeDiskImage</comment>
        <extracomment>Builder: The heading of the alert when a disk image of the opened player could not be made.</extracomment>
        <translation>Impossible de créer l’image disque</translation>
    </message>
    <message>
        <source>Share as Disk Image…</source>
        <comment>shareAsDiskImage</comment>
        <extracomment>Builder: File menu command: a disk image (.dmg) of the opened player, to give to a Mac person.</extracomment>
        <translation>Partager en image disque…</translation>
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
        <translation>Archive zip (.zip)</translation>
    </message>
    <message>
        <source>Disk image (.dmg)</source>
        <comment>folderPlanOutputDiskImage</comment>
        <extracomment>Builder: A choice of New Players from Folder&apos;s output kind: each player is written as a Mac disk image.</extracomment>
        <translation>Image disque (.dmg)</translation>
    </message>
    <message>
        <source>Write each player as:</source>
        <comment>folderPlanOutputKind</comment>
        <extracomment>Builder: The label of New Players from Folder&apos;s output kind: an app, a zip archive or a disk image.</extracomment>
        <translation>Écrire chaque lecteur en&#xa0;:</translation>
    </message>
</context>
<context>
    <name>Common</name>
    <message>
        <source>Close</source>
        <comment>close</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Continue…</source>
        <comment>continueAction</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Continuer…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>cancel</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>5.25-inch</source>
        <comment>floppy525Type</comment>
        <extracomment>Floppy drive size used in a UI label. Preserve the numeric size.</extracomment>
        <translation>5,25&#xa0;pouces</translation>
    </message>
    <message>
        <source>3.5-inch</source>
        <comment>floppy35Type</comment>
        <extracomment>Floppy drive size used in a UI label. Preserve the numeric size.</extracomment>
        <translation>3,5&#xa0;pouces</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>save</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Quit</source>
        <comment>quit</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>File</source>
        <comment>file</comment>
        <extracomment>Common: User-visible label, instruction, or error message.</extracomment>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>IconEncoder</name>
    <message>
        <source>Could not encode icon.</source>
        <comment>couldNotEncodeIcon</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>Impossible d’encoder l’icône.</translation>
    </message>
    <message>
        <source>The icon image is invalid.</source>
        <comment>theIconImageIsInvalid</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>L’image de l’icône n’est pas valide.</translation>
    </message>
    <message>
        <source>The icon image is too large. Choose a picture of at most 200 megapixels.</source>
        <comment>theIconImageIsTooLarge</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>L’image de l’icône est trop grande. Choisissez une image de 200&#xa0;mégapixels au plus.</translation>
    </message>
    <message>
        <source>The icon image is too large for its format. Choose a JPEG or PNG picture, or one of at most 16 megapixels.</source>
        <comment>theIconImageIsTooLargeForItsFormat</comment>
        <extracomment>IconEncoder: User-visible label, instruction, or error message.</extracomment>
        <translation>L’image de l’icône est trop grande pour son format. Choisissez une image JPEG ou PNG, ou une image de 16&#xa0;mégapixels au plus.</translation>
    </message>
    <message>
        <source>The icon image &quot;%1$@&quot; is invalid: it is not a picture, or it is damaged.</source>
        <comment>theIconImageFileIsInvalid</comment>
        <extracomment>IconEncoder: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>L’image d’icône «&#xa0;%1$@&#xa0;» n’est pas valide&#xa0;: ce n’est pas une image, ou elle est endommagée.</translation>
    </message>
</context>
<context>
    <name>IconPicker</name>
    <message>
        <source>Choose Local Image…</source>
        <comment>chooseLocalImage</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisir une image locale…</translation>
    </message>
    <message>
        <source>Images</source>
        <comment>imageFiles</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Images</translation>
    </message>
    <message>
        <source>Choose Player Icon</source>
        <comment>choosePlayerIcon</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisir l’icône du lecteur</translation>
    </message>
    <message>
        <source>Search</source>
        <comment>search</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Drag to position the square crop.</source>
        <comment>dragToPositionTheSquareCrop</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Faites glisser pour placer le recadrage carré.</translation>
    </message>
    <message>
        <source>Click an image result, or choose a local image.</source>
        <comment>clickAnImageResultOrChoose</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Cliquez sur une image trouvée ou choisissez une image locale.</translation>
    </message>
    <message>
        <source>Use This Crop</source>
        <comment>useThisCrop</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Utiliser ce recadrage</translation>
    </message>
    <message>
        <source>Search unavailable. Try again or choose a local image.</source>
        <comment>searchUnavailableTryAgainOrChoose</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Recherche indisponible. Réessayez ou choisissez une image locale.</translation>
    </message>
    <message>
        <source>Searching for images…</source>
        <comment>searchingForImages</comment>
        <extracomment>Empty image-search grid while results load.</extracomment>
        <translation>Recherche d’images…</translation>
    </message>
    <message>
        <source>If no images appear, try another search or choose a local image.</source>
        <comment>ifNoImagesAppearTryAnother</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Si aucune image n’apparaît, essayez une autre recherche ou choisissez une image locale.</translation>
    </message>
    <message>
        <source>Select image %1$ld</source>
        <comment>selectImage</comment>
        <extracomment>Accessibility label for an image-search result, numbered from one.</extracomment>
        <translation>Sélectionner l’image %1$ld</translation>
    </message>
    <message>
        <source>Loading selected image…</source>
        <comment>loadingSelectedImage</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Chargement de l’image sélectionnée…</translation>
    </message>
    <message>
        <source>Could not load that image. Try another result or a local file.</source>
        <comment>couldNotLoadThatImageTry</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Impossible de charger cette image. Essayez un autre résultat ou un fichier local.</translation>
    </message>
    <message>
        <source>Drag and zoom, then use this crop.</source>
        <comment>dragAndZoomThenUseThis</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Faites glisser et zoomez, puis utilisez ce recadrage.</translation>
    </message>
    <message>
        <source>Choose an image first.</source>
        <comment>chooseAnImageFirst</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez d’abord une image.</translation>
    </message>
    <message>
        <source>Select an image to crop</source>
        <comment>selectAnImageToCrop</comment>
        <extracomment>IconPicker: User-visible label, instruction, or error message.</extracomment>
        <translation>Image à recadrer</translation>
    </message>
    <message>
        <source>Apple 2gs game %1$@</source>
        <comment>apple2GsGame</comment>
        <extracomment>IconPicker: Formatted message. searchName: runtime text; keep its placeholder</extracomment>
        <translation>jeu Apple 2gs %1$@</translation>
    </message>
    <message>
        <source>Searching images on %1$@…</source>
        <comment>searchingImagesOn</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>Recherche d’images sur %1$@…</translation>
    </message>
    <message>
        <source>the web engine could not be started</source>
        <comment>theWebEngineCouldNotStart</comment>
        <extracomment>IconPicker: Why the image search is unavailable, inside &quot;Search unavailable: %1$@.&quot;</extracomment>
        <translation>le moteur web n’a pas pu démarrer</translation>
    </message>
    <message>
        <source>there is no network connection</source>
        <comment>thereIsNoNetworkConnection</comment>
        <extracomment>IconPicker: Why the image search is unavailable, inside &quot;Search unavailable: %1$@.&quot;</extracomment>
        <translation>aucune connexion réseau n’est disponible</translation>
    </message>
    <message>
        <source>%1$@ could not be found</source>
        <comment>serviceCouldNotBeFound</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>%1$@ est introuvable</translation>
    </message>
    <message>
        <source>%1$@ refused the connection</source>
        <comment>serviceRefusedTheConnection</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>%1$@ a refusé la connexion</translation>
    </message>
    <message>
        <source>%1$@ did not answer in time</source>
        <comment>serviceDidNotAnswerInTime</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>%1$@ n’a pas répondu à temps</translation>
    </message>
    <message>
        <source>the certificate of %1$@ is not trusted</source>
        <comment>theCertificateOfServiceIsNot</comment>
        <extracomment>IconPicker: Formatted message. service: the host name of the image search service</extracomment>
        <translation>le certificat de %1$@ n’est pas digne de confiance</translation>
    </message>
    <message>
        <source>Search unavailable: %1$@. Try again or choose a local image.</source>
        <comment>searchUnavailableBecause</comment>
        <extracomment>IconPicker: Formatted message. reason: why the image search is unavailable, a clause without a final stop</extracomment>
        <translation>Recherche indisponible&#xa0;: %1$@. Réessayez ou choisissez une image locale.</translation>
    </message>
</context>
<context>
    <name>PlayerExporter</name>
    <message>
        <source>That app already exists. Choose a new name or location.</source>
        <comment>thatAppAlreadyExistsChooseA</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Cette app existe déjà. Choisissez un autre nom ou un autre emplacement.</translation>
    </message>
    <message>
        <source>Could not find the program %1$@. Set %2$@ to the full path of a program that takes the same arguments.</source>
        <comment>toolNotFound</comment>
        <extracomment>PlayerExporter: Formatted message. tool: runtime text; keep its placeholder; setting: runtime text; keep its placeholder</extracomment>
        <translation>Programme %1$@ introuvable. Donnez à %2$@ le chemin complet d’un programme qui accepte les mêmes arguments.</translation>
    </message>
    <message>
        <source>No destination was given for the player.</source>
        <comment>noDestinationWasGivenForThe</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Aucune destination n’a été donnée pour le lecteur.</translation>
    </message>
    <message>
        <source>Each disk must have a different filename.</source>
        <comment>eachDiskMustHaveADifferent</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Chaque disque doit avoir un nom de fichier différent.</translation>
    </message>
    <message>
        <source>The startup snapshot must use this player&apos;s disks and available drives.</source>
        <comment>theStartupSnapshotMustUseThis</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>L’instantané de démarrage doit utiliser les disques et les unités disponibles de ce lecteur.</translation>
    </message>
    <message>
        <source>The property list &quot;%1$@&quot; is not a dictionary.</source>
        <comment>thePropertyListIsNotA</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>La liste de propriétés «&#xa0;%1$@&#xa0;» n’est pas un dictionnaire.</translation>
    </message>
    <message>
        <source>Could not prepare the startup snapshot for signing.</source>
        <comment>couldNotPrepareTheStartupSnapshot</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Impossible de préparer l’instantané de démarrage pour la signature.</translation>
    </message>
    <message>
        <source>Could not sign the exported player.</source>
        <comment>couldNotSignTheExportedPlayer</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Impossible de signer le lecteur exporté.</translation>
    </message>
    <message>
        <source>Choose an Ostrel player app.</source>
        <comment>chooseAnOstrelPlayerApp</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez une app de lecteur Ostrel.</translation>
    </message>
    <message>
        <source>This player is missing a bundled disk image.</source>
        <comment>thisPlayerIsMissingABundled</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Il manque à ce lecteur une image disque intégrée.</translation>
    </message>
    <message>
        <source>The bundled startup snapshot uses different disks.</source>
        <comment>theBundledStartupSnapshotUsesDifferent</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>L’instantané de démarrage intégré utilise d’autres disques.</translation>
    </message>
    <message>
        <source>This player has no application identifier.</source>
        <comment>thisPlayerHasNoApplicationIdentifier</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Ce lecteur n’a pas d’identifiant d’application.</translation>
    </message>
    <message>
        <source>This player is a symbolic link. Choose the player it leads to instead.</source>
        <comment>thisPlayerIsALink</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Ce lecteur est un lien symbolique. Choisissez plutôt le lecteur vers lequel il pointe.</translation>
    </message>
    <message>
        <source>Could not sign the exported player: %1$@</source>
        <comment>couldNotSignTheExportedPlayerBecause</comment>
        <extracomment>PlayerExporter: A signing failure; %1$@ is what failed, naming the file.</extracomment>
        <translation>Impossible de signer le lecteur exporté&#xa0;: %1$@</translation>
    </message>
    <message>
        <source>The archive &quot;%1$@&quot; already exists.</source>
        <comment>theArchiveAlreadyExists</comment>
        <extracomment>PlayerExporter: Formatted message. archive: runtime text; keep its placeholder</extracomment>
        <translation>L’archive «&#xa0;%1$@&#xa0;» existe déjà.</translation>
    </message>
    <message>
        <source>Could not write &quot;%1$@&quot;: it would lie inside the app &quot;%2$@&quot;, whose signature it would break. Choose a place outside every app.</source>
        <comment>outputInsideAnApp</comment>
        <extracomment>PlayerExporter: Formatted message. output: runtime text; keep its placeholder; app: runtime text; keep its placeholder</extracomment>
        <translation>Impossible d’écrire «&#xa0;%1$@&#xa0;»&#xa0;: il se trouverait dans l’app «&#xa0;%2$@&#xa0;», dont il briserait la signature. Choisissez un emplacement hors de toute app.</translation>
    </message>
    <message>
        <source>The player holds &quot;%1$@&quot;, which is not a file, a folder or a link: it can be neither copied nor signed.</source>
        <comment>playerHoldsASpecialFile</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>Le lecteur contient «&#xa0;%1$@&#xa0;», qui n’est ni un fichier, ni un dossier, ni un lien&#xa0;: il ne peut être ni copié ni signé.</translation>
    </message>
    <message>
        <source>The player holds another app, &quot;%1$@&quot;, in its resources, which its signature does not seal. Move that app out of the player.</source>
        <comment>playerHoldsAnotherApp</comment>
        <extracomment>PlayerExporter: Formatted message. app: runtime text; keep its placeholder</extracomment>
        <translation>Le lecteur contient dans ses ressources une autre app, «&#xa0;%1$@&#xa0;», que sa signature ne scelle pas. Déplacez cette app hors du lecteur.</translation>
    </message>
    <message>
        <source>The player&apos;s folders go more than %1$ld deep, at &quot;%2$@&quot;.</source>
        <comment>playerFoldersTooDeep</comment>
        <extracomment>PlayerExporter: Formatted message. depth: numeric value; path: runtime text; keep its placeholder</extracomment>
        <translation>Les dossiers du lecteur descendent à plus de %1$ld niveaux, à «&#xa0;%2$@&#xa0;».</translation>
    </message>
    <message>
        <source>An update of &quot;%1$@&quot; was interrupted, and the player is kept whole at &quot;%2$@&quot;, which could not be moved back (%3$@). Move that folder back to &quot;%1$@&quot; to restore it.</source>
        <comment>updateInterruptedPlayerKept</comment>
        <extracomment>PlayerExporter: Formatted message. player: runtime text; keep its placeholder; backup: runtime text; keep its placeholder; reason: runtime text; keep its placeholder</extracomment>
        <translation>Une mise à jour de «&#xa0;%1$@&#xa0;» a été interrompue&#xa0;; le lecteur est conservé intact dans «&#xa0;%2$@&#xa0;», mais n’a pas pu être remis en place (%3$@). Remettez ce dossier à «&#xa0;%1$@&#xa0;» pour le restaurer.</translation>
    </message>
    <message>
        <source>The name &quot;%1$@&quot; is too long for a disk image, which holds names of at most %2$ld characters.</source>
        <comment>nameTooLongForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. name: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>Le nom «&#xa0;%1$@&#xa0;» est trop long pour une image disque, qui accepte des noms de %2$ld caractères au plus.</translation>
    </message>
    <message>
        <source>A disk image cannot hold both &quot;%1$@&quot; and &quot;%2$@&quot;: a Mac takes names that differ only in case as the same name.</source>
        <comment>namesDifferOnlyInCase</comment>
        <extracomment>PlayerExporter: Formatted message. first: runtime text; keep its placeholder; second: runtime text; keep its placeholder</extracomment>
        <translation>Une image disque ne peut pas contenir à la fois «&#xa0;%1$@&#xa0;» et «&#xa0;%2$@&#xa0;»&#xa0;: un Mac tient pour identiques des noms qui ne diffèrent que par la casse.</translation>
    </message>
    <message>
        <source>A name in &quot;%1$@&quot; is not valid text, so a disk image cannot hold it.</source>
        <comment>nameNotTextForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. folder: runtime text; keep its placeholder</extracomment>
        <translation>Un nom dans «&#xa0;%1$@&#xa0;» n’est pas un texte valide, une image disque ne peut donc pas le contenir.</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot; holds more than %2$ld files and folders, more than a disk image is made for.</source>
        <comment>tooManyItemsForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>«&#xa0;%1$@&#xa0;» contient plus de %2$ld fichiers et dossiers, plus que ce que prévoit une image disque.</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot; has folders nested more than %2$ld deep, more than a disk image is made for.</source>
        <comment>foldersTooDeepForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder; count: numeric value</extracomment>
        <translation>«&#xa0;%1$@&#xa0;» contient des dossiers imbriqués sur plus de %2$ld niveaux, plus que ce que prévoit une image disque.</translation>
    </message>
    <message>
        <source>&quot;%1$@&quot; is not a file, a folder or a link, so a disk image cannot hold it.</source>
        <comment>notFileForDiskImage</comment>
        <extracomment>PlayerExporter: Formatted message. path: runtime text; keep its placeholder</extracomment>
        <translation>«&#xa0;%1$@&#xa0;» n’est ni un fichier, ni un dossier, ni un lien, une image disque ne peut donc pas le contenir.</translation>
    </message>
    <message>
        <source>That archive already exists.</source>
        <comment>thatArchiveAlreadyExists</comment>
        <extracomment>PlayerExporter: User-visible label, instruction, or error message.</extracomment>
        <translation>Cette archive existe déjà.</translation>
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
        <translation>Choisissez le slot 5, 6 ou 7 et au moins un disque.</translation>
    </message>
    <message>
        <source>SmartPort Drive %1$ld</source>
        <comment>smartportDrive</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Unité SmartPort %1$ld</translation>
    </message>
    <message>
        <source>%1$@ Drive %2$ld</source>
        <comment>drive</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Unité %1$@ %2$ld</translation>
    </message>
    <message>
        <source>1.0 MHz</source>
        <comment>oneMHz</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>1,0&#xa0;MHz</translation>
    </message>
    <message>
        <source>2.8 MHz</source>
        <comment>twoPointEightMHz</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>2,8&#xa0;MHz</translation>
    </message>
    <message>
        <source>8 MHz</source>
        <comment>eightMHz</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>8&#xa0;MHz</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <comment>unlimited</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Illimitée</translation>
    </message>
    <message>
        <source>The player machine configuration is invalid.</source>
        <comment>thePlayerMachineConfigurationIsInvalid</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>La configuration de la machine du lecteur n’est pas valide.</translation>
    </message>
    <message>
        <source>Initial disks must use an available drive.</source>
        <comment>initialDisksMustUseAnAvailable</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Les disques de départ doivent utiliser une unité disponible.</translation>
    </message>
    <message>
        <source>Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.</source>
        <comment>mountABootDiskInDrive</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Montez un disque de démarrage dans l’unité 1 du slot de démarrage et attribuez à chaque image une unité distincte.</translation>
    </message>
    <message>
        <source>Choose a supported expansion RAM size.</source>
        <comment>chooseASupportedExpansionRamSize</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Choisissez une taille d’extension de RAM prise en charge.</translation>
    </message>
    <message>
        <source>Give each disk a name without control characters.</source>
        <comment>giveEachDiskANameWithout</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Donnez à chaque disque un nom sans caractères de contrôle.</translation>
    </message>
    <message>
        <source>Enter an app name without slashes, colons or control characters.</source>
        <comment>enterAnAppNameWithoutSlashes</comment>
        <extracomment>PlayerManifest: User-visible label, instruction, or error message.</extracomment>
        <translation>Saisissez un nom d’app sans barres obliques, deux-points ni caractères de contrôle.</translation>
    </message>
</context>
<context>
    <name>PlayerSnapshot</name>
    <message>
        <source>Snapshots must contain their own disk directory, without symbolic links.</source>
        <comment>snapshotsMustContainTheirOwnDisk</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Les instantanés doivent contenir leur propre dossier de disques, sans liens symboliques.</translation>
    </message>
    <message>
        <source>The snapshot metadata is too large.</source>
        <comment>theSnapshotMetadataIsTooLarge</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Les métadonnées de l’instantané sont trop volumineuses.</translation>
    </message>
    <message>
        <source>The snapshot metadata must be an ordinary file.</source>
        <comment>theSnapshotMetadataMustBeAn</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Les métadonnées de l’instantané doivent être un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The compressed snapshot payload is invalid.</source>
        <comment>theCompressedSnapshotPayloadIsInvalid</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Les données compressées de l’instantané ne sont pas valides.</translation>
    </message>
    <message>
        <source>This snapshot uses an unsupported RAM configuration.</source>
        <comment>thisSnapshotUsesAnUnsupportedRam</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Cet instantané utilise une configuration de RAM non prise en charge.</translation>
    </message>
    <message>
        <source>The expanded snapshot payload is too large.</source>
        <comment>theExpandedSnapshotPayloadIsToo</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Les données décompressées de l’instantané sont trop volumineuses.</translation>
    </message>
    <message>
        <source>This snapshot was saved by a different emulator build. Capture a new one with this player version.</source>
        <comment>thisSnapshotWasSavedByA</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Cet instantané a été enregistré par une autre version de l’émulateur. Capturez-en un nouveau avec cette version du lecteur.</translation>
    </message>
    <message>
        <source>The snapshot header is incomplete.</source>
        <comment>theSnapshotHeaderIsIncomplete</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>L’en-tête de l’instantané est incomplet.</translation>
    </message>
    <message>
        <source>The snapshot metadata is invalid or uses an unsupported format.</source>
        <comment>invalidMetadata</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Les métadonnées de l’instantané ne sont pas valides ou utilisent un format non pris en charge.</translation>
    </message>
    <message>
        <source>The compressed snapshot metadata is invalid.</source>
        <comment>theCompressedSnapshotMetadataIsInvalid</comment>
        <extracomment>PlayerSnapshot: User-visible label, instruction, or error message.</extracomment>
        <translation>Les métadonnées compressées de l’instantané ne sont pas valides.</translation>
    </message>
    <message>
        <source>The compressed snapshot payload is damaged: %1$@.</source>
        <comment>theCompressedSnapshotPayloadIsDamaged</comment>
        <extracomment>PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder</extracomment>
        <translation>Les données compressées de l’instantané sont endommagées&#xa0;: %1$@.</translation>
    </message>
    <message>
        <source>The snapshot is incomplete or damaged: %1$@.</source>
        <comment>theSnapshotIsIncompleteOrDamaged</comment>
        <extracomment>PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder</extracomment>
        <translation>L’instantané est incomplet ou endommagé&#xa0;: %1$@.</translation>
    </message>
</context>
</TS>
