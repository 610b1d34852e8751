// The room of large JSON documents, kept between the documents of one
// process: a fresh block of tens of megabytes costs a page fault per 4 KiB
// on its first write, which is a third of the time of a large document.
#pragma once

#include <cstddef>

#include "zyf_estree/byte_buffer.h"

namespace zyf {

// A buffer smaller than this is not kept: the heap recycles such blocks
// itself.
inline constexpr std::size_t KEPT_BUFFER_MIN = std::size_t{1} << 20;
// At most this many buffers of at most this many bytes in all are kept, so
// what a process holds between documents is bounded by its largest ones
// (a document's UTF-8 text and its UTF-16 copy for JavaScript: 128 and 200
// MiB for a 9 MB source, 512 and 725 MiB for 36 MB; room never written is
// address space only). A kept buffer's pages are the system's to take back
// while memory runs short (heap_advise_idle), so the bound is generous: a
// document whose room is not kept writes all of it fresh, which halved
// the rate of a 36 MB source.
inline constexpr std::size_t KEPT_BUFFERS_MAX = 2;
inline constexpr std::size_t KEPT_BYTES_MAX = std::size_t{2048} << 20;

// An empty buffer of at least `room` bytes: the smallest kept one that
// would not lie mostly idle, else one without room. Safe from any thread;
// a buffer is handed to one caller.
ByteBuffer take_kept_buffer(std::size_t room);

// The same for the document of a source of `source_length` bytes, whose
// room is the writer's first reservation.
ByteBuffer take_document_buffer(std::size_t source_length);

// Whether a buffer of `capacity` bytes whose document took `used` of them
// is worth keeping: large, and not mostly idle room.
bool worth_keeping(std::size_t capacity, std::size_t used);

// Hands back the buffer of a document whose text is no longer needed. It
// is kept when worth_keeping(capacity, size) holds and the bounds leave a
// place, else freed (the smallest kept buffer makes way for a larger one).
// Safe from any thread.
void keep_document_buffer(ByteBuffer&& buffer);

// The room of a thread's smaller documents (those whose first reservation
// is below KEPT_BUFFER_MIN), kept by each thread for its next one: a fresh
// block a call costs its page faults, and the heap gives back blocks of a
// few hundred kilobytes to the system between calls. Empty when the thread
// holds none (it is in use, or was handed on with its document).
ByteBuffer take_thread_buffer();

// Gives the thread its room back, emptied; one that has grown past
// THREAD_BUFFER_MAX is freed instead.
void keep_thread_buffer(ByteBuffer&& buffer);
inline constexpr std::size_t THREAD_BUFFER_MAX = std::size_t{2} << 20;

// Frees every kept buffer.
void release_document_buffers();

// The bytes of room held by kept buffers.
std::size_t kept_document_bytes();

}  // namespace zyf
