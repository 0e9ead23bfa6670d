#pragma once
// What the plug-ins store or take from outside passes through here, so that
// no password, passcode or credential travels in the clear through a stored
// export (the model state, the registry, a DEVMODE's item 1, saved settings
// and application defaults) or arrives through the administrator's defaults.
class AttributeBytesList;
class AttributeBytesRawList;
class CXString;

namespace settingssecrets {

// Nesting deeper than this is refused: outside lists cannot run the
// scrubber's recursion down the stack.
constexpr int kiMaxNestingDepth = 32;

// True for the secret features and for the configured passcode texts of the
// accounting features.
bool IsSecretFeatureNumber(long lFeature);

// The list's records without any record of a secret feature, at any depth.
// False (the output then unspecified) for a list nested deeper than
// kiMaxNestingDepth; damaged records throw as their reading throws.
bool CopyWithoutSecrets(const AttributeBytesList& kroList, AttributeBytesRawList& roOut);

// A secret text in the form it is stored in a text feature (the job PINs of
// a DEVMODE's item 1): the Base64 of its DataEncrypter form, bound to the
// current user. An empty text stays empty; a failed protection is thrown
// as DataEncrypter throws it.
CXString ProtectSecretText(const CXString& krcsText);
// The text back from its stored form. False, and the output emptied, for a
// form this user cannot read (another user's, damaged, not Base64); never
// reported with the stored text.
bool UnprotectSecretText(const CXString& krcsStored, CXString& rcsText);

}  // namespace settingssecrets
