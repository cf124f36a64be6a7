#pragma once
// The game's hold on reference-counted engine objects, and the `create` convention.
#include <cstddef>
#include <utility>

// Holds one reference to an object that counts its own references (`retain`/`release`).
// Assigning a different object retains the new one, then releases the old one; assigning
// the same object does nothing.
template <class T>
class IntrusivePtr {
public:
    IntrusivePtr() = default;
    IntrusivePtr(std::nullptr_t) {}
    IntrusivePtr(T* p) { reset(p); }
    IntrusivePtr(const IntrusivePtr& o) { reset(o.ptr_); }
    IntrusivePtr(IntrusivePtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U>
    IntrusivePtr(const IntrusivePtr<U>& o) {
        reset(o.ptr());
    }
    ~IntrusivePtr() { reset(nullptr); }

    IntrusivePtr& operator=(const IntrusivePtr& o) {
        reset(o.ptr_);
        return *this;
    }
    IntrusivePtr& operator=(IntrusivePtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(ptr_, std::exchange(o.ptr_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    IntrusivePtr& operator=(T* p) {
        reset(p);
        return *this;
    }

    void reset(T* p = nullptr) {
        if (p == ptr_) return;
        if (p) p->retain();
        T* old = ptr_;
        ptr_ = p;
        if (old) old->release();
    }

    T* ptr() const { return ptr_; }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    friend bool operator==(const IntrusivePtr& a, const IntrusivePtr& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const IntrusivePtr& a, std::nullptr_t) { return a.ptr_ == nullptr; }

private:
    T* ptr_ = nullptr;
};

// The `create` convention: allocate, take the reference into the pointer, drop the creation
// reference, then initialise; a failed `init` yields null and frees the object.
template <class T, class... Args>
IntrusivePtr<T> createAndInit(Args&&... args) {
    IntrusivePtr<T> object(new T());
    object->release();
    if (!object->init(std::forward<Args>(args)...)) object.reset();
    return object;
}
