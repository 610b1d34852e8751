// The lists a parse appends to and a rewind truncates (its errors, the
// lexer's errors, the module record's dynamic imports and `import.meta`
// uses), which a replay extends by what a recorded unit left in them. A
// list holds its own items and runs of recorded items: a recorded slice
// (`ReplayRun`) stands in a list as one entry however many items it holds,
// so that taking a replay, or recording a unit whose inner units were
// recorded or taken, costs its own items and one entry per inner unit,
// whatever the nesting. Sizes and positions count items, runs included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "zyf_data_structures/abort.h"

namespace zyf {

namespace replay_list_detail {

// A copy of an item: by its `clone()` where it has one (a diagnostic owns
// its labels), else by its copy constructor.
template <class T>
T copy_item(const T& item) {
  if constexpr (requires { item.clone(); }) {
    return item.clone();
  } else {
    return item;
  }
}

}  // namespace replay_list_detail

template <class T>
struct ReplayRun;

// The first `count` items of a run.
template <class T>
struct ReplaySlice {
  const ReplayRun<T>* run = nullptr;
  std::size_t count = 0;
};

// A recorded slice of a list: its own items and, before some of them, the
// slices it took over from inner units. Never changed once made.
template <class T>
struct ReplayRun {
  struct Inner {
    // The index in `items` before which the slice stands.
    std::size_t before;
    ReplaySlice<T> slice;
  };
  std::vector<T> items;
  std::vector<Inner> inner;
  std::size_t total = 0;
  // The last of the `total` items, so that the lexer error a fatal error
  // takes over is found at once.
  const T* last = nullptr;
};

template <class T>
class ReplayList {
 public:
  ReplayList() = default;
  ReplayList(const ReplayList&) = delete;
  ReplayList& operator=(const ReplayList&) = delete;
  ReplayList(ReplayList&&) = default;
  ReplayList& operator=(ReplayList&&) = default;

  std::size_t size() const { return items_.size() + in_runs_; }
  bool empty() const { return size() == 0; }
  void push_back(T item) { items_.push_back(std::move(item)); }

  // Drops every item from position `length` on.
  void truncate(std::size_t length) {
    while (!runs_.empty()) {
      Entry& entry = runs_.back();
      if (entry.begin >= length) {
        in_runs_ -= entry.slice.count;
        runs_.pop_back();
        continue;
      }
      if (entry.begin + entry.slice.count > length) {
        in_runs_ -= entry.begin + entry.slice.count - length;
        entry.slice.count = length - entry.begin;
      }
      break;
    }
    if (length - in_runs_ < items_.size()) shrink(items_, length - in_runs_);
  }
  void assign(std::vector<T>&& items) {
    clear();
    items_ = std::move(items);
  }
  void clear() {
    items_.clear();
    runs_.clear();
    in_runs_ = 0;
  }

  // Removes the last item and gives it (a copy, when it lies in a run).
  T take_back() {
    if (!runs_.empty() && runs_.back().before == items_.size()) {
      Entry& entry = runs_.back();
      T item = replay_list_detail::copy_item(item_of(entry.slice, entry.slice.count - 1));
      --entry.slice.count;
      --in_runs_;
      if (entry.slice.count == 0) runs_.pop_back();
      return item;
    }
    T item = std::move(items_.back());
    items_.pop_back();
    return item;
  }

  // The items from position `from` on as one recorded slice, which then
  // stands in their place. A slice of one run is that run; the items are
  // copied once, into the slice.
  ReplaySlice<T> record_from(std::size_t from) {
    if (from >= size()) return ReplaySlice<T>{};
    std::size_t first_run = runs_.size();
    while (first_run > 0 && runs_[first_run - 1].begin >= from) --first_run;
    // A run that reached past `from` before a truncation cut it short is
    // read item by item; the items before `from` are not in the slice.
    if (first_run > 0 && runs_[first_run - 1].begin + runs_[first_run - 1].slice.count > from) {
      expand_from(first_run - 1);
      first_run = runs_.size();
      while (first_run > 0 && runs_[first_run - 1].begin >= from) --first_run;
    }
    const std::size_t before_runs =
        first_run < runs_.size() ? runs_[first_run].begin - runs_[first_run].before : in_runs_;
    const std::size_t first_item = from - before_runs;
    if (from >= size()) return ReplaySlice<T>{};
    const std::size_t count = size() - from;
    if (first_run + 1 == runs_.size() && runs_[first_run].before == first_item &&
        first_item == items_.size()) {
      return runs_[first_run].slice;
    }
    ReplayRun<T>& run = store_.emplace_back();
    run.items.reserve(items_.size() - first_item);
    std::size_t next_item = first_item;
    for (std::size_t i = first_run; i < runs_.size(); ++i) {
      for (; next_item < runs_[i].before; ++next_item) {
        run.items.push_back(std::move(items_[next_item]));
      }
      run.inner.push_back(typename ReplayRun<T>::Inner{run.items.size(), runs_[i].slice});
    }
    for (; next_item < items_.size(); ++next_item)
      run.items.push_back(std::move(items_[next_item]));
    run.total = count;
    const bool ends_in_run = !run.inner.empty() && run.inner.back().before == run.items.size();
    run.last = ends_in_run ? &item_of(run.inner.back().slice, run.inner.back().slice.count - 1)
                           : &run.items.back();
    shrink(items_, first_item);
    runs_.resize(first_run);
    in_runs_ = before_runs;
    append(ReplaySlice<T>{&run, count});
    return ReplaySlice<T>{&run, count};
  }

  void append(ReplaySlice<T> slice) {
    if (slice.count == 0) return;
    runs_.push_back(Entry{items_.size(), size(), slice});
    in_runs_ += slice.count;
  }

  // Writes every run out as items and frees the recorded slices: no slice
  // may be appended afterwards. Costs the items from the first run on.
  void expand_runs() {
    if (!runs_.empty()) expand_from(0);
    store_.clear();
  }

  // The items in order; the list must hold no runs (expand_runs). Checked
  // in every build, as a list read with runs in it would lose their items
  // without a sign; the reads come once a parse, after expand_runs.
  const std::vector<T>& items() const {
    check_expanded();
    return items_;
  }
  std::vector<T>& items() {
    check_expanded();
    return items_;
  }
  auto begin() const { return items().begin(); }
  auto end() const { return items().end(); }
  auto begin() { return items().begin(); }
  auto end() { return items().end(); }
  const T& operator[](std::size_t i) const { return items()[i]; }
  const T& at(std::size_t i) const { return items().at(i); }

 private:
  void check_expanded() const {
    if (!runs_.empty()) [[unlikely]] {
      zyf_abort("internal error: a replay list read before its runs were expanded");
    }
  }

  struct Entry {
    // The index in `items_` before which the slice stands, and its position.
    std::size_t before;
    std::size_t begin;
    ReplaySlice<T> slice;
  };

  static void shrink(std::vector<T>& items, std::size_t length) {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(length), items.end());
  }

  // Item `index` of a slice, found from the end, where a fatal error looks.
  static const T& item_of(ReplaySlice<T> slice, std::size_t index) {
    const ReplayRun<T>* run = slice.run;
    if (index + 1 == run->total) return *run->last;
    for (;;) {
      // Walk the run's pieces from its end: items, then the slice before them.
      std::size_t end = run->total;
      std::size_t item_end = run->items.size();
      bool descended = false;
      for (std::size_t i = run->inner.size(); i-- > 0;) {
        const typename ReplayRun<T>::Inner& inner = run->inner[i];
        const std::size_t items_after = item_end - inner.before;
        if (index >= end - items_after)
          return run->items[inner.before + (index - (end - items_after))];
        end -= items_after;
        item_end = inner.before;
        if (index >= end - inner.slice.count) {
          index -= end - inner.slice.count;
          run = inner.slice.run;
          if (index + 1 == run->total) return *run->last;
          descended = true;
          break;
        }
        end -= inner.slice.count;
      }
      if (!descended) return run->items[index];
    }
  }

  // Pushes the first `count` items of `slice` onto `out`, by a loop over a
  // stack of its own: slices nest as deep as the units did.
  static void expand(ReplaySlice<T> slice, std::vector<T>& out) {
    struct Frame {
      const ReplayRun<T>* run;
      std::size_t inner;
      std::size_t item;
      std::size_t left;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{slice.run, 0, 0, slice.count});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      const ReplayRun<T>& run = *frame.run;
      const std::size_t to =
          frame.inner < run.inner.size() ? run.inner[frame.inner].before : run.items.size();
      for (; frame.item < to && frame.left > 0; ++frame.item, --frame.left) {
        out.push_back(replay_list_detail::copy_item(run.items[frame.item]));
      }
      if (frame.left == 0 || frame.inner == run.inner.size()) {
        stack.pop_back();
        continue;
      }
      const ReplaySlice<T> inner = run.inner[frame.inner++].slice;
      const std::size_t take = inner.count < frame.left ? inner.count : frame.left;
      frame.left -= take;
      stack.push_back(Frame{inner.run, 0, 0, take});
    }
  }

  // Writes the runs from `first_run` on out as items in their places.
  void expand_from(std::size_t first_run) {
    std::vector<T> out;
    const std::size_t first_item = runs_[first_run].before;
    out.reserve(size() - runs_[first_run].begin);
    std::size_t next_item = first_item;
    for (std::size_t i = first_run; i < runs_.size(); ++i) {
      for (; next_item < runs_[i].before; ++next_item) out.push_back(std::move(items_[next_item]));
      expand(runs_[i].slice, out);
    }
    for (; next_item < items_.size(); ++next_item) out.push_back(std::move(items_[next_item]));
    for (std::size_t i = first_run; i < runs_.size(); ++i) in_runs_ -= runs_[i].slice.count;
    runs_.resize(first_run);
    shrink(items_, first_item);
    for (T& item : out) items_.push_back(std::move(item));
  }

  std::vector<T> items_;
  // The runs in order of position.
  std::vector<Entry> runs_;
  // The items in the runs.
  std::size_t in_runs_ = 0;
  // The slices recorded from this list.
  std::deque<ReplayRun<T>> store_;
};

}  // namespace zyf
