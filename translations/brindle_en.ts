<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Builder</name>
    <message numerus="yes">
        <source>%n disk images selected</source>
        <comment>diskImagesSelected</comment>
        <extracomment>Builder: Formatted message. count: numeric value</extracomment>
        <translation>
            <numerusform>%n disk image selected</numerusform>
            <numerusform>%n disk images selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ (slot %2$ld, %n disks)</source>
        <comment>batchPlanTitle</comment>
        <extracomment>Builder: A title of the --batch plan: the player, its slot, its disks.</extracomment>
        <translation>
            <numerusform>%1$@ (slot %2$ld, %n disk)</numerusform>
            <numerusform>%1$@ (slot %2$ld, %n disks)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> of %n players</source>
        <comment>batchSummaryOf</comment>
        <extracomment>Builder: Part of the summary of --batch: the number of players planned.</extracomment>
        <translation>
            <numerusform> of %n player</numerusform>
            <numerusform> of %n players</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n files were not disk images or could not be read</source>
        <comment>batchSummaryFilesSkipped</comment>
        <extracomment>Builder: Part of the summary of --batch: files that were left out.</extracomment>
        <translation>
            <numerusform>; %n file was not a disk image or could not be read</numerusform>
            <numerusform>; %n files were not disk images or could not be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n failed</source>
        <comment>batchProgressFailed</comment>
        <extracomment>Builder: Part of the progress line of --batch.</extracomment>
        <translation>
            <numerusform>, %n failed</numerusform>
            <numerusform>, %n failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n blocks free</source>
        <comment>diskBlocksFree</comment>
        <extracomment>Builder: A line of a disk row&apos;s tool tip: the free 512-byte blocks of its volume.</extracomment>
        <translation>
            <numerusform>%n block free</numerusform>
            <numerusform>%n blocks free</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sectors free</source>
        <comment>diskSectorsFree</comment>
        <extracomment>Builder: A line of a disk row&apos;s tool tip: the free sectors of a DOS 3.3 disk.</extracomment>
        <translation>
            <numerusform>%n sector free</numerusform>
            <numerusform>%n sectors free</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n alternate dumps were left out</source>
        <comment>batchSummaryDumpsLeftOut</comment>
        <extracomment>Builder: Part of the summary of --batch: dumps left out because a better dump of the same disk was used.</extracomment>
        <translation>
            <numerusform>; %n alternate dump was left out</numerusform>
            <numerusform>; %n alternate dumps were left out</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n with a failed checksum</source>
        <comment>inspectBadSectors</comment>
        <extracomment>Builder: Damaged sectors in the --inspect view. count: numeric value</extracomment>
        <translation>
            <numerusform>%n with a failed checksum</numerusform>
            <numerusform>%n with a failed checksum</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n never found</source>
        <comment>inspectMissingSectors</comment>
        <extracomment>Builder: Damaged sectors in the --inspect view. count: numeric value</extracomment>
        <translation>
            <numerusform>%n never found</numerusform>
            <numerusform>%n never found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <comment>inspectAndMore</comment>
        <extracomment>Builder: After the names the --inspect view lists of a folder. count: numeric value</extracomment>
        <translation>
            <numerusform>… and %n more</numerusform>
            <numerusform>… and %n more</numerusform>
        </translation>
    </message>
</context>
</TS>
