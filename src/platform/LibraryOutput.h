#pragma once

// What libraries say is not the program's to print: a failure of the command
// line is one line of the program's own, and a success prints nothing but
// its result, whatever Qt or an image library (libpng, libtiff, libjpeg)
// would add.
namespace brindle::libraryOutput {

// Qt's messages, and those the image plugins pass through Qt, are dropped
// from here on; only a fatal one still reaches standard error.
void keepOffStandardStreams();

// While one lasts, what is written to standard error (file descriptor 2)
// goes nowhere: for a step whose library writes there by itself. Only for a
// moment in which the program itself prints nothing.
class StandardErrorMuted {
public:
    StandardErrorMuted();
    ~StandardErrorMuted();
    StandardErrorMuted(const StandardErrorMuted &) = delete;
    StandardErrorMuted &operator=(const StandardErrorMuted &) = delete;

private:
    int m_saved = -1;
};

} // namespace brindle::libraryOutput
