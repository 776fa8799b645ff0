#pragma once

// How freed memory is kept by the allocator.
namespace brindle::memoryReuse {

// Keeps blocks of up to 8 MB (a disk image read whole, a file's bytes) in
// the allocator's own areas and what is freed there for the next use, rather
// than mapping and unmapping each block: every map change stops every other
// thread's first touch of fresh memory, and a batch's jobs read and free
// such blocks all the time. Called first thing in the program.
void keepFreedMemoryForReuse();

} // namespace brindle::memoryReuse
