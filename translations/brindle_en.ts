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
</context>
</TS>
