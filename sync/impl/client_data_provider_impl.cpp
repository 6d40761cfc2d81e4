/*
 * Reads the host's bookmarks, passwords, history and tabs by calling a host C function with a new
 * list handle and converting what it added into records. The handles object makes the list and
 * reads its elements back; each getter only picks the host function and the record type.
 */
#include "sync/impl/client_data_provider_impl.h"

#include <utility>

namespace com::kurno::sync::impl {

ClientDataProviderImpl::ClientDataProviderImpl(std::shared_ptr<HostHandles> handles,
                                               void* getAllBookmarksCImpl, void* getAllBookmarksCImplUd,
                                               void* getHistoryCImpl, void* getHistoryCImplUd,
                                               void* getTabsCImpl, void* getTabsCImplUd,
                                               void* getAllPasswordsCImpl, void* getAllPasswordsCImplUd)
    : handles_(std::move(handles)),
      getAllBookmarksCImpl_("getAllBookmarksCImpl", getAllBookmarksCImpl, getAllBookmarksCImplUd),
      getHistoryCImpl_("getHistoryCImpl", getHistoryCImpl, getHistoryCImplUd),
      getTabsCImpl_("getTabsCImpl", getTabsCImpl, getTabsCImplUd),
      getAllPasswordsCImpl_("getAllPasswordsCImpl", getAllPasswordsCImpl, getAllPasswordsCImplUd) {}

// The host adds what it has, as many as it likes: nothing is trimmed to the limit.
template <class R, class F, class... Limit>
std::vector<R> ClientDataProviderImpl::fill(const HostFunction<F>& function, Limit... limit) {
    // A new list is made for each read, so the elements of one read never mix with another's.
    const CallHandle list(*handles_, handles_->newFillableList());
    // Limit is empty for bookmarks and passwords and one int32_t for history and tabs, matching
    // the two C signatures.
    function.call(*handles_, list.get(), limit...);
    return recordsOf<R>(handles_->filledElements(list.get()), function.name());
}

std::vector<data::entity::Bookmark> ClientDataProviderImpl::getAllBookmarks() {
    return fill<data::entity::Bookmark>(getAllBookmarksCImpl_);
}

std::vector<data::entity::Password> ClientDataProviderImpl::getAllPasswords() {
    return fill<data::entity::Password>(getAllPasswordsCImpl_);
}

std::vector<data::entity::History> ClientDataProviderImpl::getHistory(int32_t maxCount) {
    // maxCount goes to the host unchanged, and nothing here trims the result to it.
    return fill<data::entity::History>(getHistoryCImpl_, maxCount);
}

std::vector<data::entity::Tab> ClientDataProviderImpl::getTabs(int32_t maxCount) {
    return fill<data::entity::Tab>(getTabsCImpl_, maxCount);
}

}  // namespace com::kurno::sync::impl
