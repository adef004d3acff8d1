#pragma once
// Bundle offers. So far it counts the hero's deaths; the offer itself follows.
class BundleOfferManager {
public:
    // Every death of the hero: the count goes up by one and the record is saved.
    static void OnPlayerDied();
};
