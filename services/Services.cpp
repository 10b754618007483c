// Services of the mobile platform: ads, analytics, vibration, remote configuration, notifications.
