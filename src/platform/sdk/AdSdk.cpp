/*
 * Joins the fields of an ad error or response into one labelled string.
 */
#include "platform/sdk/AdSdk.h"

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

std::string ResponseInfo::ToString() const { return "Response ID: " + responseId + ", Ad source: " + adSource; }
