#pragma once
// The consent service as the game sees it: set up, load the stored consent state, show its own
// form when the state requires it. Answers come through listeners, on the service's own thread.
#include <string>

namespace engine {

class IConsentLoadListener {
 public:
  virtual ~IConsentLoadListener() = default;
  virtual void OnConsentLoaded() = 0;
  virtual void OnFailure(int errorCode, const std::string& error) = 0;
};

class IConsentResultListener {
 public:
  virtual ~IConsentResultListener() = default;
  virtual void OnConsentFinished(bool consentGiven) = 0;
  virtual void OnFailure(int errorCode, const std::string& error) = 0;
};

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void Setup(bool underAgeOfConsent) = 0;
  // The listener must stay alive until it has been called (or the service is destroyed).
  virtual void LoadConsent(IConsentLoadListener* listener) = 0;
  virtual void RequestConsentIfRequired(IConsentResultListener* listener) = 0;
  virtual void ManageConsent(IConsentResultListener* listener) = 0;
  virtual bool GetConsentValue() = 0;
};

}  // namespace engine
