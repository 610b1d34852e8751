// The deep stack: a region mapped once per thread with a guard page below
// it, entered through Boost.Context's context switch. Under
// AddressSanitizer each switch is announced, so that the sanitizer follows
// the stack it is on.
#include "zyf_data_structures/deep_stack.h"

#include <sys/mman.h>
#include <unistd.h>

#include <boost/context/detail/fcontext.hpp>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "zyf_data_structures/abort.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZYF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYF_ASAN 1
#endif
#endif
#if defined(ZYF_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace zyf {

namespace {

namespace ctx = boost::context::detail;

// How deep a thread's calls may reach and keep their pages for good: what
// a main thread's stack would hold, not all that one deep source once
// touched. DeepPagesPolicy tells when the pages below go back.
constexpr std::size_t KEPT_DEPTH = std::size_t{8} << 20;
constexpr std::uint64_t MARK = 0x5a79665f64656570;  // "zyf_deep"
#if defined(ZYF_ASAN)
// The top of the region, where the entry frame of a call lies.
constexpr std::size_t ENTRY_FRAMES = std::size_t{64} << 10;
#endif

struct Region {
  unsigned char* mapping = nullptr;  // the guard page, then the stack
  std::size_t page = 0;
  bool active = false;
  DeepPagesPolicy pages;

  unsigned char* bottom() const { return mapping + page; }
  unsigned char* top() const { return mapping + page + DEEP_STACK_SIZE; }
  std::uint64_t* mark() const { return reinterpret_cast<std::uint64_t*>(top() - KEPT_DEPTH); }

  void map() {
    page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* m = mmap(nullptr, DEEP_STACK_SIZE + page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (m == MAP_FAILED) zyf_abort("cannot map a deep stack");
    mapping = static_cast<unsigned char*>(m);
    if (mprotect(mapping, page, PROT_NONE) != 0) zyf_abort("cannot guard a deep stack");
    *mark() = MARK;
  }

  // After each call: a call that overwrote the mark went below KEPT_DEPTH.
  // The pages there are offered to the kernel (MADV_FREE: taken when memory
  // runs short) when the policy says so.
  void trim() {
    const bool deep = *mark() != MARK;
    if (deep) *mark() = MARK;
    if (!pages.offer_after(deep, std::chrono::steady_clock::now)) return;
    const std::size_t below =
        static_cast<std::size_t>(reinterpret_cast<unsigned char*>(mark()) - bottom()) & ~(page - 1);
    madvise(bottom(), below, MADV_FREE);
  }

  ~Region() {
    if (mapping != nullptr) munmap(mapping, DEEP_STACK_SIZE + page);
  }
};

thread_local Region region;

struct Call {
  void (*run)(void*);
  void* context;
  std::exception_ptr error;
  ctx::fcontext_t caller;
#if defined(ZYF_ASAN)
  const void* caller_bottom = nullptr;
  std::size_t caller_size = 0;
#endif
};

void enter(ctx::transfer_t from) {
  Call* call = static_cast<Call*>(from.data);
  call->caller = from.fctx;
#if defined(ZYF_ASAN)
  __sanitizer_finish_switch_fiber(nullptr, &call->caller_bottom, &call->caller_size);
#endif
  try {
    call->run(call->context);
  } catch (...) {
    call->error = std::current_exception();
  }
#if defined(ZYF_ASAN)
  // This context ends here: no fake stack to keep.
  __sanitizer_start_switch_fiber(nullptr, call->caller_bottom, call->caller_size);
#endif
  ctx::jump_fcontext(call->caller, nullptr);
  zyf_abort("a finished deep-stack call was resumed");
}

}  // namespace

bool DeepPagesPolicy::offer_after(bool deep, Clock::time_point (*now)()) {
  if (deep) {
    holding_ = true;
    shallow_calls_ = 0;
    last_deep_ = now();
    return false;
  }
  if (!holding_) return false;
  if (++shallow_calls_ < SHALLOW_CALLS && now() - last_deep_ < SHALLOW_TIME) return false;
  holding_ = false;
  return true;
}

bool on_deep_stack() { return region.active; }

void run_on_deep_stack(void (*run)(void*), void* context) {
  Region& r = region;
  if (r.active) {
    run(context);
    return;
  }
  if (r.mapping == nullptr) r.map();
  Call call{run, context, nullptr, nullptr};
  const ctx::fcontext_t entry = ctx::make_fcontext(r.top(), DEEP_STACK_SIZE, enter);
  r.active = true;
#if defined(ZYF_ASAN)
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, r.bottom(), DEEP_STACK_SIZE);
#endif
  ctx::jump_fcontext(entry, &call);
#if defined(ZYF_ASAN)
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
  // Every frame of the call returned and cleaned its redzones but the entry
  // frame, which the last switch left: its marks would be taken for those
  // of frames that later take the same addresses, here or, once the region
  // is unmapped, in a mapping laid over it.
  ASAN_UNPOISON_MEMORY_REGION(r.top() - ENTRY_FRAMES, ENTRY_FRAMES);
#endif
  r.active = false;
  r.trim();
  if (call.error) std::rethrow_exception(call.error);
}

void release_deep_stack_below_caller() {
  Region& r = region;
  if (!r.active) zyf_abort("not on the deep stack");
  unsigned char probe = 0;
  auto* here =
      reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(&probe) & ~(r.page - 1));
  // A page of room for this frame and the calls it makes next.
  here -= r.page;
  if (here > r.bottom())
    madvise(r.bottom(), static_cast<std::size_t>(here - r.bottom()), MADV_DONTNEED);
}

std::size_t deep_stack_reach() {
  const Region& r = region;
  if (r.mapping == nullptr) return 0;
  std::vector<unsigned char> resident(DEEP_STACK_SIZE / r.page);
  if (mincore(r.bottom(), DEEP_STACK_SIZE, resident.data()) != 0) return DEEP_STACK_SIZE;
  for (std::size_t i = 0; i < resident.size(); ++i) {
    if (resident[i] & 1) return DEEP_STACK_SIZE - i * r.page;
  }
  return 0;
}

}  // namespace zyf
