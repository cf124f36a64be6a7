#pragma once
// Reference-counted base of every engine object.
//
// Objects start with a count of one, owned by whoever called `create`; `RefPtr` adopts or
// retains them. Each object carries an object number that is unique for the life of the
// process and never reused. The scheduler files timers and updates under it and the action
// manager actions, so an object born at a freed address inherits none of them; anything
// else the game keys by object (subscriptions, tags) can rely on it the same way.
#include <atomic>
#include <cstdint>
#include <utility>

namespace eng {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    // Deletes the object when the last reference goes.
    void release();
    int referenceCount() const { return refCount_; }
    uint64_t objectId() const { return objectId_; }

private:
    int refCount_ = 1;
    uint64_t objectId_;
};

// Engine-side owning pointer. `adopt` takes over the creator's reference; construction from
// a raw pointer retains.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    T* get() const { return p_; }
    T* ptr() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

private:
    T* p_ = nullptr;
};

// `make<T>(args...)` constructs a T and returns it owned; the common way to build engine
// objects that need no fallible initialisation.
template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace eng
