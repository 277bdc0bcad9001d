/*
 * Sets the corner search defaults; sizes start as shares, so with a shorter image side of 1000
 * pixels minBlobWidth_ 0.05 stands for 50 pixels until a search converts it in place.
 */
#include "geometric/registration/corner_search_para.h"

namespace geometric {

CornerSearchPara::CornerSearchPara()
    : binarizationWindow_(77),
      areaFraction_(0.05f),
      minBlobWidth_(0.05f),
      minBlobHeight_(0.025f),
      maxSelectedBlobs_(3),
      minBlobSize_(0.01f),
      coveredAreaFraction_(0.25f),
      houghPara_(),
      reserved_(1),
      registrationPara_() {}

CornerSearchPara::~CornerSearchPara() = default;

CornerSearchPara::CornerSearchPara(const CornerSearchPara& other) = default;

CornerSearchPara& CornerSearchPara::operator=(const CornerSearchPara& other) = default;

}  // namespace geometric
