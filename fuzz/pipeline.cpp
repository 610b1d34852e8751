// The fuzz targets and the thread they run on.
#include "pipeline.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "checks.h"
#include "support/template_follower.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast/dump.h"
#include "zyf_data_structures/abort.h"
#include "zyf_parser/lexer/lexer.h"

#if defined(ZYF_FUZZ_ADDRESS_SANITIZER)
#include <sanitizer/common_interface_defs.h>
#endif

namespace zyf::fuzz {

namespace {

bool same_token(const Token& a, const Token& b) {
  return a.start == b.start && a.end == b.end && a.kind == b.kind &&
         a.is_on_new_line == b.is_on_new_line && a.escaped == b.escaped &&
         a.lone_surrogates == b.lone_surrogates && a.has_separator == b.has_separator;
}

bool is_template_chunk(Kind k) {
  return k == Kind::NoSubstitutionTemplate || k == Kind::TemplateHead ||
         k == Kind::TemplateMiddle || k == Kind::TemplateTail;
}

}  // namespace

void run_parse_target(const FuzzCase& c) {
  Allocator allocator;
  allocator.set_limit(ARENA_LIMIT_BYTES);
  ParserReturn result = Parser::parse(c.source, allocator, c.options, c.source_type);
  const std::size_t length = c.source.size();
  for (const ZyfDiagnostic& error : result.errors) check_labels(error, length);
  for (Span s : result.irregular_whitespaces) check_within(s, length, "irregular whitespace");
  std::string tree;
  dump_program(result.program, tree);
}

void run_lex_target(const FuzzCase& c) {
  Allocator allocator;
  allocator.set_limit(ARENA_LIMIT_BYTES);
  Lexer lexer(allocator, c.source, c.source_type);
  TemplateFollower templates;
  const std::size_t length = c.source.size();
  std::uint32_t previous_end = 0;
  for (;;) {
    const Token ahead = lexer.lookahead();
    Token t = lexer.next_token();
    if (!same_token(ahead, t)) {
      fault("the lookahead differs from the token read after it", t.start, t.end);
    }
    t = templates.follow(lexer, t);
    if (t.start < previous_end) {
      fault("a token starts before the end of the one before it", t.start, t.end);
    }
    check_within(t.span(), length, "a token");
    if (t.escaped) {
      // The cooked values live in side maps keyed by the token's start.
      if (is_template_chunk(t.kind)) {
        (void)lexer.template_cooked(t);
      } else {
        (void)lexer.string_value(t);
      }
    }
    previous_end = t.end;
    if (t.kind == Kind::Eof) break;
  }
  if (previous_end != length) {
    fault("the end of the file is not at the end of the source", previous_end, length);
  }
  std::uint32_t comments_end = 0;
  for (const CommentRecord& comment : lexer.trivia.comments) {
    if (comment.start < comments_end) {
      fault("comments overlap or are out of order", comment.start, comment.end);
    }
    check_within(Span{comment.start, comment.end}, length, "a comment");
    comments_end = comment.end;
  }
  for (const ZyfDiagnostic& error : lexer.errors) check_labels(error, length);
}

namespace {

#if defined(ZYF_FUZZ_ADDRESS_SANITIZER)
// A signal that neither libFuzzer nor the sanitizers take.
constexpr int SLOW_INPUT_SIGNAL = SIGURG;
#endif

// One thread of FUZZ_STACK_BYTES that runs the inputs one at a time, so
// that an input costs no thread start (most of an input's time under the
// sanitizers). It lives as long as the process.
class FuzzThread {
 public:
  FuzzThread() {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, FUZZ_STACK_BYTES) != 0 ||
        pthread_create(&thread_, &attr, &FuzzThread::loop, this) != 0) {
      zyf_abort("cannot start the fuzz thread");
    }
    pthread_attr_destroy(&attr);
  }

  void run(const FuzzTarget& target, const FuzzCase& fuzz_case, const SlowInputReport& slow) {
    std::unique_lock<std::mutex> lock(mutex_);
    target_ = &target;
    case_ = &fuzz_case;
    changed_.notify_all();
    auto done = [this] { return target_ == nullptr; };
    if (!changed_.wait_for(lock, slow.after, done)) {
      if (slow.announce != nullptr) slow.announce();
      print_stack_of_slow_input(slow.after);
      changed_.wait(lock, done);
    }
  }

 private:
  static void* loop(void* arg) {
    // The signals a process gets from outside go to the fuzzer's own
    // thread: libFuzzer reports a timeout only when its alarm lands there.
    sigset_t outside;
    sigemptyset(&outside);
    for (int signal : {SIGALRM, SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGXFSZ}) {
      sigaddset(&outside, signal);
    }
    pthread_sigmask(SIG_BLOCK, &outside, nullptr);
    auto* self = static_cast<FuzzThread*>(arg);
    std::unique_lock<std::mutex> lock(self->mutex_);
    for (;;) {
      self->changed_.wait(lock, [self] { return self->target_ != nullptr; });
      lock.unlock();
      self->target_->run(*self->case_);
      lock.lock();
      self->target_ = nullptr;
      self->changed_.notify_all();
    }
  }

  // The fuzzer's timeout report shows the stack of the thread that took
  // its alarm, which is waiting here; the stack of the input's thread is
  // printed first, so that the report shows where the time goes.
  void print_stack_of_slow_input([[maybe_unused]] std::chrono::milliseconds after) {
#if defined(ZYF_FUZZ_ADDRESS_SANITIZER)
    static const bool installed = [] {
      struct sigaction action = {};
      action.sa_handler = [](int) { __sanitizer_print_stack_trace(); };
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      return sigaction(SLOW_INPUT_SIGNAL, &action, nullptr) == 0;
    }();
    if (!installed) return;
    std::fprintf(stderr, "zyf-fuzz: the input has run for %lld ms; its stack:\n",
                 static_cast<long long>(after.count()));
    pthread_kill(thread_, SLOW_INPUT_SIGNAL);
#endif
  }

  pthread_t thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The input being run; null while the thread waits for one.
  const FuzzTarget* target_ = nullptr;
  const FuzzCase* case_ = nullptr;
};

}  // namespace

const FuzzTarget* find_fuzz_target(std::string_view name) {
  for (const FuzzTarget& target : FUZZ_TARGETS) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

void run_fuzz_case(const FuzzTarget& target, const FuzzCase& fuzz_case,
                   const SlowInputReport& slow) {
  // Never destroyed: the thread waits on it until the process ends.
  static FuzzThread* const thread = new FuzzThread();
  thread->run(target, fuzz_case, slow);
}

void run_fuzz_input(const FuzzTarget& target, std::span<const std::uint8_t> input) {
  run_fuzz_case(target, decode_fuzz_case(input.data(), input.size()),
                SlowInputReport{target.slow_after});
}

}  // namespace zyf::fuzz
