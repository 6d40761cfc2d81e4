#pragma once

#include "sync/data/model/object.h"
#include "sync/synchronization/triggers/sync_trigger.h"

namespace com::kurno::sync::triggers {

// Receives the reason for which a sync was asked. Object is a virtual base: a holder implements
// this beside the change receiver.
class SyncTriggerListener : public virtual util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.triggers.SyncTriggerListener", util::Object)

    virtual void requestSync(SyncTrigger trigger) = 0;
};

}  // namespace com::kurno::sync::triggers
