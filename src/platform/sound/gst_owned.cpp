/*
 * Deleter behind GstOwned, dropping the one reference each pointer holds.
 */
#include "platform/sound/gst_owned.h"

#include <gst/gst.h>

namespace sound {

void GstObjectUnref::operator()(void* object) const
{
    gst_object_unref(object);
}

}  // namespace sound
