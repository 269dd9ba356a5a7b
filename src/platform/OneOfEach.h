// One value of each kind, made on first use and dropped with its holder. The world keeps its
// scene's single managers and plugged services in one; the engine context keeps the state
// that lasts from one scene to the next. Nothing of it lives in a static, so a test that makes
// a fresh world or context starts from nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Assert.h"

class OneOfEach {
  public:
    template <class T>
    T& Get() {
        GAME_ASSERT(OnMainThread());  // not locked: worlds and contexts live on the game thread
        const size_t index = IndexOf<T>();
        if (index >= values_.size()) values_.resize(index + 1);
        std::shared_ptr<void>& value = values_[index];
        if (!value) value = std::make_shared<T>();
        return *static_cast<T*>(value.get());
    }
    // The T made so far, or null: asking makes none.
    template <class T>
    T* Find() const {
        GAME_ASSERT(OnMainThread());
        const size_t index = IndexOf<T>();
        return index < values_.size() ? static_cast<T*>(values_[index].get()) : nullptr;
    }

  private:
    static size_t NextIndex();
    // Numbers the kinds as they are first asked for; a number means only "this kind".
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }

    std::vector<std::shared_ptr<void>> values_;
};
