#pragma once
// A client file listed in the data layer's target: the layer check must name it.
