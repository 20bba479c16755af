<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="save">
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="save_settings">
        <source>Save Settings</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="confirm">
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message id="edit">
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="back">
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message id="search_verb">
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message id="loading">
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message id="error">
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message id="no">
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message id="all">
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message id="general">
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message id="currency">
        <source>Currency</source>
        <translation>Devise</translation>
    </message>
    <message id="theme_color">
        <source>Theme Color</source>
        <translation>Couleur du thème</translation>
    </message>
    <message id="receipt">
        <source>Receipt</source>
        <translation>Ticket</translation>
    </message>
    <message id="printers">
        <source>Printers</source>
        <translation>Imprimantes</translation>
    </message>
    <message id="hardware">
        <source>Hardware</source>
        <translation>Matériel</translation>
    </message>
    <message id="scale">
        <source>Scale</source>
        <translation>Balance</translation>
    </message>
    <message id="terminal">
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message id="about">
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message id="products">
        <source>Products</source>
        <translation>Produits</translation>
    </message>
    <message id="categories">
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
    <message id="orders">
        <source>Orders</source>
        <translation>Commandes</translation>
    </message>
    <message id="total">
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message id="subtotal">
        <source>Subtotal</source>
        <translation>Sous-total</translation>
    </message>
    <message id="tax">
        <source>Tax</source>
        <translation>TVA</translation>
    </message>
    <message id="cash">
        <source>Cash</source>
        <translation>Espèces</translation>
    </message>
    <message id="card">
        <source>Card</source>
        <translation>Carte</translation>
    </message>
    <message id="amount_paid">
        <source>Amount Paid</source>
        <translation>Montant payé</translation>
    </message>
    <message id="remove">
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message id="quantity">
        <source>Quantity</source>
        <translation>Quantité</translation>
    </message>
    <message id="price">
        <source>Price</source>
        <translation>Prix</translation>
    </message>
    <message id="barcode">
        <source>Barcode</source>
        <translation>Code-barres</translation>
    </message>
    <message id="description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="edit_product">
        <source>Edit Product</source>
        <translation>Modifier le produit</translation>
    </message>
    <message id="delete_product">
        <source>Delete Product</source>
        <translation>Supprimer le produit</translation>
    </message>
    <message id="inventory">
        <source>Inventory</source>
        <translation>Stock</translation>
    </message>
    <message id="adjust_stock">
        <source>Adjust Stock</source>
        <translation>Ajuster le stock</translation>
    </message>
    <message id="units">
        <source>Units</source>
        <translation>Unités</translation>
    </message>
    <message id="users">
        <source>Users</source>
        <translation>Utilisateurs</translation>
    </message>
    <message id="name">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Adresse e-mail</translation>
    </message>
    <message id="role">
        <source>Role</source>
        <translation>Rôle</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message id="edit_user">
        <source>Edit User</source>
        <translation>Modifier l'utilisateur</translation>
    </message>
    <message id="enter_pin">
        <source>Enter PIN</source>
        <translation>Entrer le code PIN</translation>
    </message>
    <message id="open_register">
        <source>Open Register</source>
        <translation>Ouvrir la caisse</translation>
    </message>
    <message id="close_register">
        <source>Close Register</source>
        <translation>Fermer la caisse</translation>
    </message>
    <message id="active">
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message id="enabled">
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message id="disabled">
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message id="notes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="user_created">
        <source>User created</source>
        <translation>Utilisateur créé avec succès</translation>
    </message>
    <message id="user_updated">
        <source>User updated</source>
        <translation>Utilisateur mis à jour avec succès</translation>
    </message>
    <message id="user_deleted">
        <source>User deleted</source>
        <translation>Utilisateur supprimé</translation>
    </message>
    <message id="saved_offline">
        <source>Saved offline — will sync when connected</source>
        <translation>Enregistré hors ligne — synchronisé à la connexion</translation>
    </message>
    <message id="confirm_delete_msg">
        <source>Are you sure you want to delete this item?</source>
        <translation>Voulez-vous vraiment supprimer cet élément ?</translation>
    </message>
    <message id="branch_manager_role_note">
        <source>Branch managers can only manage cashier and waiter accounts.</source>
        <translation>En tant que responsable du magasin, vous ne pouvez créer que des comptes Caissier ou Serveur.</translation>
    </message>
    <message id="no_products">
        <source>No products</source>
        <translation>Aucun produit trouvé</translation>
    </message>
    <message id="no_categories">
        <source>No categories</source>
        <translation>Aucune catégorie trouvée</translation>
    </message>
    <message id="no_users">
        <source>No users found</source>
        <translation>Aucun utilisateur trouvé</translation>
    </message>
    <message id="retry">
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message id="convert">
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message id="record">
        <source>Record</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="replace">
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message id="resume">
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message id="select_your_profile">
        <source>Select your profile</source>
        <translation>Sélectionner votre profil</translation>
    </message>
    <message id="choose_account_subtitle">
        <source>Choose an account to sign in with your PIN.</source>
        <translation>Choisissez un compte pour vous connecter avec votre code PIN.</translation>
    </message>
    <message id="syncing_users">
        <source>Syncing users...</source>
        <translation>Synchronisation des utilisateurs...</translation>
    </message>
    <message id="sync_users">
        <source>Sync Users</source>
        <translation>Synch. utilisateurs</translation>
    </message>
    <message id="sync_to_load_accounts">
        <source>Sync from the server to load accounts.</source>
        <translation>Synchronisez depuis le serveur pour charger les comptes.</translation>
    </message>
    <message id="role_owner">
        <source>Owner</source>
        <translation>Propriétaire</translation>
    </message>
    <message id="role_admin">
        <source>Admin</source>
        <translation>Administrateur</translation>
    </message>
    <message id="role_manager">
        <source>Manager</source>
        <translation>Responsable</translation>
    </message>
    <message id="role_cashier">
        <source>Cashier</source>
        <translation>Caissier</translation>
    </message>
    <message id="role_waiter">
        <source>Waiter</source>
        <translation>Serveur</translation>
    </message>
    <message id="held_tickets_title">
        <source>Held Tickets</source>
        <translation>Tickets en attente</translation>
    </message>
    <message id="no_held_orders">
        <source>No held tickets</source>
        <translation>Aucun ticket en attente</translation>
    </message>
    <message id="ticket_label">
        <source>Ticket</source>
        <translation>Ticket</translation>
    </message>
    <message id="opening_cash_in_drawer">
        <source>Opening cash in the drawer</source>
        <translation>Fond de caisse à l'ouverture</translation>
    </message>
    <message id="no_float">
        <source>No Float</source>
        <translation>Sans fond de caisse</translation>
    </message>
    <message id="order_history">
        <source>Order History</source>
        <translation>Historique des commandes</translation>
    </message>
    <message id="history">
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message id="total_loaded">
        <source>Total loaded</source>
        <translation>Total chargé</translation>
    </message>
    <message id="load_more">
        <source>Load more orders</source>
        <translation>Charger plus de commandes</translation>
    </message>
    <message id="reprint_receipt">
        <source>Reprint Receipt</source>
        <translation>Réimprimer le reçu</translation>
    </message>
    <message id="copy_reference">
        <source>Copy Reference</source>
        <translation>Copier la référence</translation>
    </message>
    <message id="sync_catalog">
        <source>Sync Catalog</source>
        <translation>Synchroniser le catalogue</translation>
    </message>
    <message id="cash_drop_payout">
        <source>Cash Drop / Payout</source>
        <translation>Retrait / sortie de caisse</translation>
    </message>
    <message id="switch_user">
        <source>Switch User</source>
        <translation>Changer d'utilisateur</translation>
    </message>
    <message id="lock_screen">
        <source>Lock Screen</source>
        <translation>Verrouiller l'écran</translation>
    </message>
    <message id="register_required_message">
        <source>Open the register to start selling.</source>
        <translation>Ouvrez d'abord la caisse</translation>
    </message>
    <message id="replace_cart_title">
        <source>Replace Cart?</source>
        <translation>Remplacer le panier actuel ?</translation>
    </message>
    <message id="replace_cart_message">
        <source>The cart is not empty. Replace its contents with this order?</source>
        <translation>Le panier actuel contient des articles. Voulez-vous le remplacer par cette commande ?</translation>
    </message>
    <message id="try_adjusting_search_filter">
        <source>Try adjusting your search or filter.</source>
        <translation>Essayez de modifier la recherche ou le filtre</translation>
    </message>
    <message id="weight_unit_badge">
        <source>kg</source>
        <translation>Au poids</translation>
    </message>
    <message id="product_options_badge">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="quotes">
        <source>Quotes</source>
        <translation>Devis</translation>
    </message>
    <message id="delete_quote_title">
        <source>Delete Quote</source>
        <translation>Supprimer le devis</translation>
    </message>
    <message id="convert_to_invoice_title">
        <source>Convert to Invoice</source>
        <translation>Convertir en facture</translation>
    </message>
    <message id="invoices">
        <source>Invoices</source>
        <translation>Factures</translation>
    </message>
    <message id="delete_invoice_title">
        <source>Delete Invoice</source>
        <translation>Supprimer la facture</translation>
    </message>
    <message id="field_amount">
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message id="field_payment_method">
        <source>Payment Method</source>
        <translation>Mode de paiement</translation>
    </message>
    <message id="filter_all">
        <source>All</source>
        <translation>Toutes</translation>
    </message>
    <message id="filter_unpaid">
        <source>Unpaid</source>
        <translation>Impayées</translation>
    </message>
    <message id="filter_partial">
        <source>Partial</source>
        <translation>Partielles</translation>
    </message>
    <message id="filter_paid">
        <source>Paid</source>
        <translation>Payées</translation>
    </message>
    <message id="purchases">
        <source>Purchases</source>
        <translation>Achats</translation>
    </message>
    <message id="shifts">
        <source>Shifts</source>
        <translation>Sessions</translation>
    </message>
    <message id="new_purchase_order">
        <source>New Purchase Order</source>
        <translation>Nouveau bon de commande</translation>
    </message>
    <message id="edit_purchase_order">
        <source>Edit Purchase Order</source>
        <translation>Modifier le bon de commande</translation>
    </message>
    <message id="purchase_order_subtitle">
        <source>Order products from a supplier</source>
        <translation>Créer une commande auprès d'un fournisseur</translation>
    </message>
    <message id="failed_to_load_data">
        <source>Failed to load data</source>
        <translation>Échec du chargement des données</translation>
    </message>
    <message id="field_supplier">
        <source>Supplier</source>
        <translation>Fournisseur</translation>
    </message>
    <message id="field_supplier_hint">
        <source>Select a supplier</source>
        <translation>Sélectionner un fournisseur</translation>
    </message>
    <message id="field_reference">
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message id="validate_required">
        <source>Required</source>
        <translation>Champ obligatoire</translation>
    </message>
    <message id="auto_generated">
        <source>Auto-generated</source>
        <translation>Généré automatiquement</translation>
    </message>
    <message id="field_status">
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message id="status_draft">
        <source>Draft</source>
        <translation>Brouillon</translation>
    </message>
    <message id="status_pending">
        <source>Pending</source>
        <translation>En attente</translation>
    </message>
    <message id="status_approved">
        <source>Approved</source>
        <translation>Approuvé</translation>
    </message>
    <message id="status_ordered">
        <source>Ordered</source>
        <translation>Commandé</translation>
    </message>
    <message id="status_received">
        <source>Received</source>
        <translation>Reçu</translation>
    </message>
    <message id="status_partial">
        <source>Partial</source>
        <translation>Partiel</translation>
    </message>
    <message id="status_cancelled">
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message id="field_order_date">
        <source>Order Date</source>
        <translation>Date de commande</translation>
    </message>
    <message id="field_expected_delivery">
        <source>Expected Delivery</source>
        <translation>Livraison prévue</translation>
    </message>
    <message id="field_invoice_number">
        <source>Invoice Number</source>
        <translation>N° de facture</translation>
    </message>
    <message id="optional_hint">
        <source>Optional</source>
        <translation>Facultatif</translation>
    </message>
    <message id="field_notes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="notes_hint">
        <source>Add notes...</source>
        <translation>Notes ou instructions supplémentaires</translation>
    </message>
    <message id="section_order_items">
        <source>Order Items</source>
        <translation>Articles de la commande</translation>
    </message>
    <message id="catalog">
        <source>Catalog</source>
        <translation>Catalogue</translation>
    </message>
    <message id="add_item">
        <source>Add Item</source>
        <translation>Ajouter un article</translation>
    </message>
    <message id="col_product_variant">
        <source>PRODUCT / VARIANT</source>
        <translation>PRODUIT / VARIANTE</translation>
    </message>
    <message id="col_stock">
        <source>STOCK</source>
        <translation>STOCK</translation>
    </message>
    <message id="col_qty">
        <source>QTY</source>
        <translation>QTÉ</translation>
    </message>
    <message id="col_cost_ht">
        <source>COST HT</source>
        <translation>COÛT HT</translation>
    </message>
    <message id="col_line_total">
        <source>LINE TOTAL</source>
        <translation>TOTAL LIGNE</translation>
    </message>
    <message id="no_items_added_yet">
        <source>No items added yet</source>
        <translation>Aucun article ajouté pour l'instant</translation>
    </message>
    <message id="browse_catalog">
        <source>Browse Catalog</source>
        <translation>Parcourir le catalogue</translation>
    </message>
    <message id="add_manually">
        <source>Add Manually</source>
        <translation>Ajouter manuellement</translation>
    </message>
    <message id="update_order">
        <source>Update Order</source>
        <translation>Mettre à jour la commande</translation>
    </message>
    <message id="create_order">
        <source>Create Order</source>
        <translation>Créer la commande</translation>
    </message>
    <message id="field_product">
        <source>Product</source>
        <translation>Produit</translation>
    </message>
    <message id="field_quantity">
        <source>Quantity</source>
        <translation>Quantité</translation>
    </message>
    <message id="field_unit_cost_ht">
        <source>Unit Cost HT</source>
        <translation>Coût unitaire HT</translation>
    </message>
    <message id="field_unit_type">
        <source>Unit Type</source>
        <translation>Type d'unité</translation>
    </message>
    <message id="field_units_per_pack">
        <source>Units per Pack</source>
        <translation>Unités par colis</translation>
    </message>
    <message id="snack_please_select_product">
        <source>Please select a product</source>
        <translation>Veuillez sélectionner un produit</translation>
    </message>
    <message id="snack_invalid_qty_cost">
        <source>Enter a valid quantity and cost</source>
        <translation>Quantité ou coût invalide</translation>
    </message>
    <message id="snack_please_select_supplier">
        <source>Please select a supplier</source>
        <translation>Veuillez sélectionner un fournisseur</translation>
    </message>
    <message id="snack_add_at_least_one_item">
        <source>Add at least one item</source>
        <translation>Ajoutez au moins un article</translation>
    </message>
    <message id="snack_po_updated">
        <source>Purchase order updated</source>
        <translation>Bon de commande mis à jour</translation>
    </message>
    <message id="snack_po_draft_saved">
        <source>Purchase order saved as draft</source>
        <translation>Brouillon enregistré</translation>
    </message>
    <message id="snack_po_created">
        <source>Purchase order created</source>
        <translation>Bon de commande créé</translation>
    </message>
    <message id="field_payment">
        <source>Payment</source>
        <translation>Paiement</translation>
    </message>
    <message id="field_vat">
        <source>VAT</source>
        <translation>TVA</translation>
    </message>
    <message id="search_products_sku">
        <source>Search products by name or SKU</source>
        <translation>Rechercher par nom ou SKU...</translation>
    </message>
    <message id="select_product_hint">
        <source>Select a product</source>
        <translation>Sélectionner un produit</translation>
    </message>
    <message id="item_added">
        <source>Item added</source>
        <translation>ajouté</translation>
    </message>
    <message id="payment_cash">
        <source>Cash</source>
        <translation>Espèces</translation>
    </message>
    <message id="payment_card">
        <source>Card</source>
        <translation>Carte</translation>
    </message>
    <message id="payment_cheque">
        <source>Chèque</source>
        <translation>Chèque</translation>
    </message>
    <message id="payment_virement">
        <source>Virement</source>
        <translation>Virement</translation>
    </message>
    <message id="payment_credit">
        <source>Crédit</source>
        <translation>Crédit</translation>
    </message>
    <message id="checkout_title">
        <source>Checkout</source>
        <translation>Encaissement</translation>
    </message>
    <message id="confirm_payment">
        <source>Confirm Payment</source>
        <translation>Valider le paiement</translation>
    </message>
    <message id="select_customer_for_credit">
        <source>Select a customer for credit</source>
        <translation>Sélectionnez un client pour payer à crédit</translation>
    </message>
    <message id="summary_original">
        <source>Original</source>
        <translation>Total initial</translation>
    </message>
    <message id="summary_difference">
        <source>Difference</source>
        <translation>Différence</translation>
    </message>
    <message id="amount_tendered">
        <source>Amount Tendered</source>
        <translation>Montant reçu</translation>
    </message>
    <message id="reset_label">
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message id="checkout_title_refund">
        <source>Refund</source>
        <translation>Remboursement</translation>
    </message>
    <message id="checkout_subtitle_payment">
        <source>Choose a payment method and confirm</source>
        <translation>Choisissez le mode de paiement puis validez</translation>
    </message>
    <message id="checkout_subtitle_refund">
        <source>Choose how to refund the customer</source>
        <translation>Choisissez le mode de remboursement puis validez</translation>
    </message>
    <message id="amount_to_pay">
        <source>Amount to Pay</source>
        <translation>Montant à payer</translation>
    </message>
    <message id="amount_to_refund">
        <source>Amount to Refund</source>
        <translation>Montant à rembourser</translation>
    </message>
    <message id="change_label">
        <source>Change</source>
        <translation>Monnaie à rendre</translation>
    </message>
    <message id="remaining_to_pay">
        <source>Remaining to Pay</source>
        <translation>Reste à payer</translation>
    </message>
    <message id="payment_mode_title">
        <source>Payment Method</source>
        <translation>Mode de paiement</translation>
    </message>
    <message id="no_customer_selected">
        <source>No customer selected</source>
        <translation>Aucun client sélectionné</translation>
    </message>
    <message id="balance_prefix">
        <source>Balance:</source>
        <translation>Solde:</translation>
    </message>
    <message id="denominations_label">
        <source>Banknotes</source>
        <translation>Billets et pièces</translation>
    </message>
    <message id="refund_confirmed_info">
        <source>Confirming records the refund against the original order.</source>
        <translation>Le remboursement sera effectué avec le mode choisi.</translation>
    </message>
    <message id="payment_via_mode_info">
        <source>The full amount is paid by the selected method.</source>
        <translation>Le paiement sera enregistré avec le mode choisi.</translation>
    </message>
    <message id="credit_requires_client">
        <source>Credit requires a customer</source>
        <translation>Client requis</translation>
    </message>
    <message id="partial_payment_requires_client">
        <source>A partial payment requires a customer</source>
        <translation>Un paiement partiel nécessite un client</translation>
    </message>
    <message id="credit_payment_requires_client">
        <source>Select a customer to pay on credit</source>
        <translation>Le paiement à crédit nécessite un client</translation>
    </message>
    <message id="cheque_details_label">
        <source>Cheque Details</source>
        <translation>Détails du chèque</translation>
    </message>
    <message id="cheque_number_label">
        <source>Cheque Number</source>
        <translation>N° de chèque</translation>
    </message>
    <message id="cheque_due_date_label">
        <source>Cheque Due Date</source>
        <translation>Date d'échéance</translation>
    </message>
    <message id="virement_reference_title">
        <source>Bank Transfer Details</source>
        <translation>Référence du virement</translation>
    </message>
    <message id="virement_ref_label">
        <source>Transfer Reference</source>
        <translation>Référence</translation>
    </message>
    <message id="confirm_refund">
        <source>Confirm Refund</source>
        <translation>Valider le remboursement</translation>
    </message>
    <message id="current_order">
        <source>Current Order</source>
        <translation>Commande en cours</translation>
    </message>
    <message id="cart_empty">
        <source>The cart is empty</source>
        <translation>Panier vide</translation>
    </message>
    <message id="cart_empty_hint">
        <source>Add products from the catalog or scan a barcode</source>
        <translation>Ajoutez des produits pour commencer une vente</translation>
    </message>
    <message id="pay_now">
        <source>Pay Now</source>
        <translation>Encaisser</translation>
    </message>
    <message id="process_refund">
        <source>Process Refund</source>
        <translation>Rembourser</translation>
    </message>
    <message id="hold">
        <source>Hold</source>
        <translation>Mettre en attente</translation>
    </message>
    <message id="tickets">
        <source>Tickets</source>
        <translation>Tickets</translation>
    </message>
    <message id="quote">
        <source>Quote</source>
        <translation>Devis</translation>
    </message>
    <message id="clear">
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message id="search_products_hint">
        <source>Search products or scan a barcode...</source>
        <translation>Rechercher un produit ou scanner un code-barres...</translation>
    </message>
    <message id="save_general_settings">
        <source>Save General Settings</source>
        <translation>Enregistrer les paramètres généraux</translation>
    </message>
    <message id="choose_accent_hint">
        <source>Choose the accent color of the interface</source>
        <translation>Choisissez la couleur d'accent de l'interface</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Sélectionné</translation>
    </message>
    <message id="general_settings_saved">
        <source>General settings saved</source>
        <translation>Paramètres généraux enregistrés</translation>
    </message>
    <message id="locked">
        <source>Locked</source>
        <translation>Verrouillé</translation>
    </message>
    <message id="enter_pin_to_unlock">
        <source>Enter PIN to unlock</source>
        <translation>Entrez votre PIN pour déverrouiller</translation>
    </message>
    <message id="unlock">
        <source>Unlock</source>
        <translation>Déverrouiller</translation>
    </message>
    <message id="retail_label">
        <source>Retail</source>
        <translation>Détail</translation>
    </message>
    <message id="wholesale_label">
        <source>Wholesale</source>
        <translation>Gros</translation>
    </message>
    <message id="update_label">
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message id="cash_transaction_title">
        <source>Cash Transaction</source>
        <translation>Mouvement de caisse</translation>
    </message>
    <message id="cash_drop_label">
        <source>Cash Drop</source>
        <translation>Retrait de caisse</translation>
    </message>
    <message id="cash_payout_label">
        <source>Cash Payout</source>
        <translation>Sortie de caisse</translation>
    </message>
    <message id="enter_valid_amount">
        <source>Enter a valid amount</source>
        <translation>Saisissez un montant valide</translation>
    </message>
    <message id="cash_drop_hint">
        <source>Cash taken out of the register for safekeeping</source>
        <translation>Retirer l'excédent d'espèces du tiroir pour le mettre au coffre</translation>
    </message>
    <message id="cash_payout_hint">
        <source>Cash paid out of the register for an expense</source>
        <translation>Payer une dépense avec les espèces du tiroir</translation>
    </message>
    <message id="description_optional_label">
        <source>Description (optional)</source>
        <translation>Description (facultatif)</translation>
    </message>
    <message id="enter_weight_label">
        <source>Enter Weight</source>
        <translation>Saisissez le poids</translation>
    </message>
    <message id="shift_summary_title">
        <source>Shift Summary</source>
        <translation>Résumé de la session</translation>
    </message>
    <message id="duration_label">
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message id="orders_count_label">
        <source>Orders</source>
        <translation>Commandes</translation>
    </message>
    <message id="opening_float_label">
        <source>Opening Float</source>
        <translation>Fond de caisse</translation>
    </message>
    <message id="cash_sales_label">
        <source>Cash Sales</source>
        <translation>Ventes en espèces</translation>
    </message>
    <message id="cash_refunds_label">
        <source>Cash Refunds</source>
        <translation>Remboursements en espèces</translation>
    </message>
    <message id="cash_drops_label">
        <source>Cash Drops</source>
        <translation>Retraits de caisse</translation>
    </message>
    <message id="cash_payouts_label">
        <source>Cash Payouts</source>
        <translation>Sorties de caisse</translation>
    </message>
    <message id="expected_cash_label">
        <source>Expected Cash</source>
        <translation>Espèces attendues</translation>
    </message>
    <message id="total_sales_label">
        <source>Total Sales</source>
        <translation>Total des ventes</translation>
    </message>
    <message id="by_payment_method_label">
        <source>By Payment Method</source>
        <translation>Par mode de paiement</translation>
    </message>
    <message id="count_cash_drawer_label">
        <source>Count the Cash in the Drawer</source>
        <translation>Comptage du tiroir-caisse</translation>
    </message>
    <message id="notes_optional_hint">
        <source>Notes (optional)</source>
        <translation>Notes (facultatif)</translation>
    </message>
    <message id="select_customer_title">
        <source>Select Customer</source>
        <translation>Choisir un client</translation>
    </message>
    <message id="search_customer_hint">
        <source>Search by name or phone...</source>
        <translation>Rechercher un client...</translation>
    </message>
    <message id="new_customer_label">
        <source>New Customer</source>
        <translation>Nouveau client</translation>
    </message>
    <message id="add_new_customer_title">
        <source>Add New Customer</source>
        <translation>Ajouter un client</translation>
    </message>
    <message id="phone_label">
        <source>Phone</source>
        <translation>Téléphone</translation>
    </message>
    <message id="no_phone">
        <source>No phone</source>
        <translation>Pas de téléphone</translation>
    </message>
    <message id="new_user_label">
        <source>New User</source>
        <translation>Nouvel utilisateur</translation>
    </message>
    <message id="update_user_info">
        <source>Update the user's details</source>
        <translation>Mettre à jour les informations de l'utilisateur</translation>
    </message>
    <message id="add_team_member">
        <source>Add a team member</source>
        <translation>Ajouter un membre à l'équipe</translation>
    </message>
    <message id="full_name_label">
        <source>Full Name</source>
        <translation>Nom complet</translation>
    </message>
    <message id="save_changes_label">
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message id="create_user_label">
        <source>Create User</source>
        <translation>Créer l'utilisateur</translation>
    </message>
    <message id="password_leave_blank">
        <source>Password (leave blank to keep it)</source>
        <translation>Mot de passe (laisser vide pour le conserver)</translation>
    </message>
    <message id="pin_code_optional_label">
        <source>PIN Code (optional)</source>
        <translation>Code PIN (facultatif)</translation>
    </message>
    <message id="pin_code_pos_helper">
        <source>4-digit PIN used to sign in at the register</source>
        <translation>Sert à la connexion rapide en caisse</translation>
    </message>
    <message id="at_least_one_name_required">
        <source>Enter at least one name</source>
        <translation>Au moins un nom est requis</translation>
    </message>
    <message id="code_label">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="none_option">
        <source>— None —</source>
        <translation>— Aucun —</translation>
    </message>
    <message id="multiply_label">
        <source>Multiply</source>
        <translation>Multiplier (×)</translation>
    </message>
    <message id="divide_label">
        <source>Divide</source>
        <translation>Diviser (÷)</translation>
    </message>
    <message id="value_label">
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message id="create_unit_label">
        <source>Create Unit</source>
        <translation>Créer l'unité</translation>
    </message>
    <message id="code_required">
        <source>Code is required</source>
        <translation>Le code est obligatoire</translation>
    </message>
    <message id="branch_management">
        <source>Branch Management</source>
        <translation>Gestion du magasin</translation>
    </message>
    <message id="new_product">
        <source>New Product</source>
        <translation>Nouveau produit</translation>
    </message>
    <message id="category_updated">
        <source>Category updated</source>
        <translation>Catégorie mise à jour avec succès</translation>
    </message>
    <message id="category_created">
        <source>Category created</source>
        <translation>Catégorie créée avec succès</translation>
    </message>
    <message id="category_deleted">
        <source>Category deleted</source>
        <translation>Catégorie supprimée</translation>
    </message>
    <message id="product_updated">
        <source>Product updated</source>
        <translation>Produit mis à jour avec succès</translation>
    </message>
    <message id="product_created">
        <source>Product created</source>
        <translation>Produit créé avec succès</translation>
    </message>
    <message id="product_deleted">
        <source>Product deleted</source>
        <translation>Produit supprimé avec succès</translation>
    </message>
    <message id="unit_created">
        <source>Unit created</source>
        <translation>Unité créée avec succès</translation>
    </message>
    <message id="unit_updated">
        <source>Unit updated</source>
        <translation>Unité mise à jour avec succès</translation>
    </message>
    <message id="unit_deleted">
        <source>Unit deleted</source>
        <translation>Unité supprimée</translation>
    </message>
    <message id="receipt_printed">
        <source>Receipt printed</source>
        <translation>Ticket imprimé</translation>
    </message>
    <message id="reference_copied">
        <source>Reference copied</source>
        <translation>Référence copiée</translation>
    </message>
    <message id="sku_copied">
        <source>SKU copied</source>
        <translation>SKU copié</translation>
    </message>
    <message id="converting_to_invoice">
        <source>Converting to invoice...</source>
        <translation>Conversion en facture...</translation>
    </message>
    <message id="quote_deleted_snack">
        <source>Quote deleted</source>
        <translation>Devis supprimé</translation>
    </message>
    <message id="enter_valid_quantity">
        <source>Enter a valid quantity</source>
        <translation>Saisissez une quantité valide</translation>
    </message>
    <message id="saved_offline_title">
        <source>Saved Offline</source>
        <translation>Enregistré hors ligne</translation>
    </message>
    <message id="you_are_offline">
        <source>You are offline</source>
        <translation>Vous êtes hors ligne</translation>
    </message>
    <message id="unable_to_load">
        <source>Unable to load</source>
        <translation>Impossible de charger les données</translation>
    </message>
    <message id="check_connection_hint">
        <source>Check your connection and try again.</source>
        <translation>Vérifiez votre connexion puis utilisez le bouton Actualiser une fois en ligne.</translation>
    </message>
    <message id="changes_queued_hint">
        <source>Your changes will sync automatically when the connection returns.</source>
        <translation>Vos modifications sont en attente et seront synchronisées automatiquement à la connexion.</translation>
    </message>
    <message id="delete_category_title">
        <source>Delete Category</source>
        <translation>Supprimer la catégorie</translation>
    </message>
    <message id="delete_unit_title">
        <source>Delete Unit</source>
        <translation>Supprimer l'unité</translation>
    </message>
    <message id="cannot_be_undone">
        <source>This cannot be undone.</source>
        <translation>Cette action est irréversible.</translation>
    </message>
    <message id="weighed">
        <source>Weighed</source>
        <translation>Au poids</translation>
    </message>
    <message id="low_stock">
        <source>Low Stock</source>
        <translation>Stock faible</translation>
    </message>
    <message id="out_of_stock">
        <source>Out of Stock</source>
        <translation>Rupture de stock</translation>
    </message>
    <message id="value">
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message id="synced">
        <source>Synced</source>
        <translation>Synchronisées</translation>
    </message>
    <message id="pending">
        <source>Pending</source>
        <translation>En attente</translation>
    </message>
    <message id="revenue">
        <source>Revenue</source>
        <translation>Chiffre d'affaires</translation>
    </message>
    <message id="accepted">
        <source>Accepted</source>
        <translation>Acceptés</translation>
    </message>
    <message id="expired">
        <source>Expired</source>
        <translation>Expirés</translation>
    </message>
    <message id="paid">
        <source>Paid</source>
        <translation>Payées</translation>
    </message>
    <message id="unpaid">
        <source>Unpaid</source>
        <translation>Impayées</translation>
    </message>
    <message id="overdue">
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message id="balance_stat">
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message id="total_shifts">
        <source>Total Shifts</source>
        <translation>Total des sessions</translation>
    </message>
    <message id="open_stat">
        <source>Open</source>
        <translation>Ouvertes</translation>
    </message>
    <message id="closed_stat">
        <source>Closed</source>
        <translation>Fermées</translation>
    </message>
    <message id="no_inventory">
        <source>No stock data</source>
        <translation>Aucune donnée de stock</translation>
    </message>
    <message id="no_units_empty">
        <source>No units yet</source>
        <translation>Aucune unité — créez-en une pour commencer</translation>
    </message>
    <message id="no_orders_found">
        <source>No orders found</source>
        <translation>Aucune commande trouvée</translation>
    </message>
    <message id="no_matching_orders">
        <source>No matching orders</source>
        <translation>Aucune commande correspondante</translation>
    </message>
    <message id="no_matching_quotes">
        <source>No matching quotes</source>
        <translation>Aucun devis correspondant</translation>
    </message>
    <message id="load_quotes_hint">
        <source>Refresh to load the quotes.</source>
        <translation>Chargez les devis pour les afficher</translation>
    </message>
    <message id="no_matching_invoices">
        <source>No matching invoices</source>
        <translation>Aucune facture correspondante</translation>
    </message>
    <message id="load_invoices_hint">
        <source>Refresh to load the invoices.</source>
        <translation>Chargez les factures pour les afficher</translation>
    </message>
    <message id="no_shifts">
        <source>No shifts</source>
        <translation>Aucune session trouvée</translation>
    </message>
    <message id="copy_sku">
        <source>Copy SKU</source>
        <translation>Copier le SKU</translation>
    </message>
    <message id="view_shift_report">
        <source>View Shift Report</source>
        <translation>Voir le rapport de session</translation>
    </message>
    <message id="print_shift_report">
        <source>Print Shift Report</source>
        <translation>Imprimer le rapport de session</translation>
    </message>
    <message id="record_payment_tip">
        <source>Record Payment</source>
        <translation>Enregistrer un paiement</translation>
    </message>
    <message id="col_tax">
        <source>TAX</source>
        <translation>TVA</translation>
    </message>
    <message id="col_status">
        <source>STATUS</source>
        <translation>STATUT</translation>
    </message>
    <message id="col_actions">
        <source>ACTIONS</source>
        <translation>ACTIONS</translation>
    </message>
    <message id="col_products">
        <source>PRODUCTS</source>
        <translation>PRODUITS</translation>
    </message>
    <message id="col_order">
        <source>ORDER</source>
        <translation>COMMANDE</translation>
    </message>
    <message id="col_items">
        <source>ITEMS</source>
        <translation>ARTICLES</translation>
    </message>
    <message id="col_payment">
        <source>PAYMENT</source>
        <translation>PAIEMENT</translation>
    </message>
    <message id="col_subtotal">
        <source>SUBTOTAL</source>
        <translation>SOUS-TOTAL</translation>
    </message>
    <message id="col_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="col_date">
        <source>DATE</source>
        <translation>DATE</translation>
    </message>
    <message id="col_reference">
        <source>REFERENCE</source>
        <translation>RÉFÉRENCE</translation>
    </message>
    <message id="col_customer">
        <source>CUSTOMER</source>
        <translation>CLIENT</translation>
    </message>
    <message id="col_valid_until">
        <source>VALID UNTIL</source>
        <translation>VALABLE JUSQU'AU</translation>
    </message>
    <message id="col_created">
        <source>CREATED</source>
        <translation>CRÉÉ LE</translation>
    </message>
    <message id="col_cashier">
        <source>CASHIER</source>
        <translation>CAISSIER</translation>
    </message>
    <message id="col_opened">
        <source>OPENED</source>
        <translation>OUVERTURE</translation>
    </message>
    <message id="col_closed_col">
        <source>CLOSED</source>
        <translation>FERMETURE</translation>
    </message>
    <message id="col_opening">
        <source>OPENING</source>
        <translation>FOND DE CAISSE</translation>
    </message>
    <message id="col_expected">
        <source>EXPECTED</source>
        <translation>ATTENDU</translation>
    </message>
    <message id="col_actual">
        <source>ACTUAL</source>
        <translation>RÉEL</translation>
    </message>
    <message id="col_diff">
        <source>DIFF.</source>
        <translation>ÉCART</translation>
    </message>
    <message id="adjust_stock_type">
        <source>Adjustment Type</source>
        <translation>Type d'ajustement</translation>
    </message>
    <message id="add_stock">
        <source>Add Stock</source>
        <translation>Ajouter du stock</translation>
    </message>
    <message id="remove_stock">
        <source>Remove Stock</source>
        <translation>Retirer du stock</translation>
    </message>
    <message id="set_stock">
        <source>Set Stock</source>
        <translation>Définir le stock</translation>
    </message>
    <message id="new_quantity">
        <source>New Quantity</source>
        <translation>Nouvelle quantité</translation>
    </message>
    <message id="apply">
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message id="units_suffix">
        <source>units</source>
        <translation>unités</translation>
    </message>
    <message id="balance_due">
        <source>Balance Due</source>
        <translation>Solde dû</translation>
    </message>
    <message id="enter_valid_amount_payment">
        <source>Enter a valid payment amount</source>
        <translation>Veuillez saisir un montant valide</translation>
    </message>
    <message id="amount_exceeds_balance">
        <source>The amount exceeds the balance due</source>
        <translation>Le montant dépasse le solde dû</translation>
    </message>
    <message id="record_btn">
        <source>Record</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="min_price">
        <source>Min. Price</source>
        <translation>Prix minimum</translation>
    </message>
    <message id="wholesale">
        <source>Wholesale</source>
        <translation>Prix de gros</translation>
    </message>
    <message id="tax_rate">
        <source>Tax Rate</source>
        <translation>Taux de TVA</translation>
    </message>
    <message id="variants_label">
        <source>Variants</source>
        <translation>Variantes</translation>
    </message>
    <message id="items_label">
        <source>Items</source>
        <translation>Articles</translation>
    </message>
    <message id="managers_cannot_edit_owners">
        <source>Managers cannot edit owner accounts</source>
        <translation>Les responsables ne peuvent pas modifier les propriétaires</translation>
    </message>
    <message id="reprint">
        <source>Reprint</source>
        <translation>Réimprimer</translation>
    </message>
    <message id="payment_progress">
        <source>Payment Progress</source>
        <translation>Progression du paiement</translation>
    </message>
    <message id="filter_draft">
        <source>Draft</source>
        <translation>Brouillon</translation>
    </message>
    <message id="filter_sent">
        <source>Sent</source>
        <translation>Envoyé</translation>
    </message>
    <message id="filter_accepted">
        <source>Accepted</source>
        <translation>Accepté</translation>
    </message>
    <message id="filter_converted">
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message id="filter_rejected">
        <source>Rejected</source>
        <translation>Refusé</translation>
    </message>
    <message id="filter_synced">
        <source>Synced</source>
        <translation>Synchronisées</translation>
    </message>
    <message id="filter_pending">
        <source>Pending</source>
        <translation>En attente</translation>
    </message>
    <message id="no_users_empty">
        <source>No users yet</source>
        <translation>Aucun utilisateur — ajoutez des membres à l'équipe</translation>
    </message>
    <message id="delete_user_title">
        <source>Delete User</source>
        <translation>Supprimer l'utilisateur</translation>
    </message>
    <message id="print_invoice_btn">
        <source>Print Invoice</source>
        <translation>Imprimer la facture</translation>
    </message>
    <message id="payment_of">
        <source>Payment of</source>
        <translation>Paiement de</translation>
    </message>
    <message id="recorded">
        <source>recorded</source>
        <translation>enregistré</translation>
    </message>
    <message id="invoice_label">
        <source>Invoice</source>
        <translation>Facture</translation>
    </message>
    <message id="shift_report_label">
        <source>Shift Report</source>
        <translation>Rapport de session</translation>
    </message>
    <message id="stock_adjusted">
        <source>Stock adjusted</source>
        <translation>Stock ajusté</translation>
    </message>
    <message id="current_stock">
        <source>Current Stock</source>
        <translation>Stock actuel</translation>
    </message>
    <message id="due">
        <source>Due</source>
        <translation>dû</translation>
    </message>
    <message id="sku_label">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="back_to_pos">
        <source>Back to Sales</source>
        <translation>Retour à la caisse</translation>
    </message>
    <message id="all_orders">
        <source>All Orders</source>
        <translation>Toutes les commandes</translation>
    </message>
    <message id="filter_by">
        <source>Filter by</source>
        <translation>FILTRER PAR</translation>
    </message>
    <message id="recent_transactions">
        <source>Recent Transactions</source>
        <translation>Transactions récentes</translation>
    </message>
    <message id="search_order_hint">
        <source>Search by reference...</source>
        <translation>Rechercher une commande, un client…</translation>
    </message>
    <message id="avg_ticket">
        <source>Average Ticket</source>
        <translation>Panier moyen</translation>
    </message>
    <message id="shift_expected">
        <source>Expected</source>
        <translation>Attendu</translation>
    </message>
    <message id="shift_in_register">
        <source>In Register</source>
        <translation>En caisse</translation>
    </message>
    <message id="reports_label">
        <source>Reports</source>
        <translation>Rapports</translation>
    </message>
    <message id="sidebar_views">
        <source>Views</source>
        <translation>Vues</translation>
    </message>
    <message id="sidebar_period">
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message id="custom_range">
        <source>Custom Range</source>
        <translation>Période personnalisée</translation>
    </message>
    <message id="report_tab_summary">
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message id="report_tab_customers">
        <source>Customers</source>
        <translation>Clients</translation>
    </message>
    <message id="report_tab_cashiers">
        <source>Cashiers</source>
        <translation>Caissiers</translation>
    </message>
    <message id="range_shift">
        <source>Current Shift</source>
        <translation>Session en cours</translation>
    </message>
    <message id="range_today">
        <source>Today</source>
        <translation>Aujourd'hui</translation>
    </message>
    <message id="range_week">
        <source>This Week</source>
        <translation>Cette semaine</translation>
    </message>
    <message id="range_month">
        <source>This Month</source>
        <translation>Ce mois-ci</translation>
    </message>
    <message id="range_year">
        <source>This Year</source>
        <translation>Cette année</translation>
    </message>
    <message id="range_custom">
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message id="cashiers_label">
        <source>Cashiers</source>
        <translation>Caissiers</translation>
    </message>
    <message id="total_revenue">
        <source>Total Revenue</source>
        <translation>Chiffre d'affaires total</translation>
    </message>
    <message id="report_avg_order">
        <source>Average Order</source>
        <translation>Panier moyen</translation>
    </message>
    <message id="report_tax_collected">
        <source>Tax Collected</source>
        <translation>TVA collectée</translation>
    </message>
    <message id="report_cash_due">
        <source>Amount Due</source>
        <translation>Reste dû (espèces)</translation>
    </message>
    <message id="report_expected_cash">
        <source>Expected Cash</source>
        <translation>Espèces attendues</translation>
    </message>
    <message id="report_opening_amount">
        <source>Opening Amount</source>
        <translation>Fond de caisse</translation>
    </message>
    <message id="section_payment_breakdown">
        <source>Payment Breakdown</source>
        <translation>Répartition des paiements</translation>
    </message>
    <message id="section_payment_distribution">
        <source>Payment Distribution</source>
        <translation>Distribution des paiements</translation>
    </message>
    <message id="section_perf_by_cashier">
        <source>Performance by Cashier</source>
        <translation>Performance par caissier</translation>
    </message>
    <message id="cheque_label">
        <source>Cheque</source>
        <translation>Chèque</translation>
    </message>
    <message id="credit_label">
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message id="report_total_customers">
        <source>Total Customers</source>
        <translation>Total clients</translation>
    </message>
    <message id="report_with_outstanding">
        <source>With a Balance Due</source>
        <translation>Avec solde impayé</translation>
    </message>
    <message id="report_total_due">
        <source>Total Due</source>
        <translation>Total dû</translation>
    </message>
    <message id="report_avg_balance">
        <source>Average Balance</source>
        <translation>Solde moyen</translation>
    </message>
    <message id="report_total_orders">
        <source>Total Orders</source>
        <translation>Total des commandes</translation>
    </message>
    <message id="no_cashier_data">
        <source>No cashier data for this period</source>
        <translation>Aucune donnée de caissier</translation>
    </message>
    <message id="no_outstanding_balances">
        <source>No outstanding balances</source>
        <translation>Aucun solde impayé</translation>
    </message>
    <message id="section_product_type">
        <source>Product Type</source>
        <translation>Type de produit</translation>
    </message>
    <message id="section_product_identity">
        <source>Product Identity</source>
        <translation>Identification du produit</translation>
    </message>
    <message id="section_scale_settings">
        <source>Scale Settings</source>
        <translation>Paramètres de la balance</translation>
    </message>
    <message id="section_translations">
        <source>Translations</source>
        <translation>Traductions</translation>
    </message>
    <message id="section_product_image">
        <source>Product Image</source>
        <translation>Image du produit</translation>
    </message>
    <message id="section_classification">
        <source>Classification</source>
        <translation>Classification</translation>
    </message>
    <message id="section_product_purpose">
        <source>Product Use</source>
        <translation>Usage du produit</translation>
    </message>
    <message id="section_sales_channels">
        <source>Sales Channels</source>
        <translation>Canaux de vente</translation>
    </message>
    <message id="section_status_props">
        <source>Status &amp; Properties</source>
        <translation>Statut et propriétés</translation>
    </message>
    <message id="section_tax_price_mode">
        <source>Tax &amp; Price Mode</source>
        <translation>TVA et mode de prix</translation>
    </message>
    <message id="section_selling_price">
        <source>Selling Price</source>
        <translation>Prix de vente</translation>
    </message>
    <message id="section_cost_price">
        <source>Cost Price</source>
        <translation>Coût d'achat</translation>
    </message>
    <message id="section_other_prices">
        <source>Other Prices</source>
        <translation>Autres prix</translation>
    </message>
    <message id="section_margin_analysis">
        <source>Margin Analysis</source>
        <translation>Analyse de la marge</translation>
    </message>
    <message id="section_price_overview">
        <source>Price Overview</source>
        <translation>Aperçu des prix</translation>
    </message>
    <message id="section_stock_levels">
        <source>Stock Levels</source>
        <translation>Niveaux de stock</translation>
    </message>
    <message id="section_reorder_settings">
        <source>Reorder Settings</source>
        <translation>Réapprovisionnement</translation>
    </message>
    <message id="section_inventory_info">
        <source>About Inventory</source>
        <translation>Infos stock</translation>
    </message>
    <message id="label_product_name_req">
        <source>Product Name *</source>
        <translation>Nom du produit *</translation>
    </message>
    <message id="hint_enter_product_name">
        <source>Enter the product name</source>
        <translation>Saisissez le nom du produit</translation>
    </message>
    <message id="label_sku_req">
        <source>SKU *</source>
        <translation>SKU *</translation>
    </message>
    <message id="hint_product_code">
        <source>Product code</source>
        <translation>Code produit</translation>
    </message>
    <message id="hint_scan_or_enter">
        <source>Scan or enter a barcode</source>
        <translation>Scanner ou saisir</translation>
    </message>
    <message id="label_brand">
        <source>Brand</source>
        <translation>Marque</translation>
    </message>
    <message id="hint_enter_brand">
        <source>Enter the brand</source>
        <translation>Saisissez la marque</translation>
    </message>
    <message id="label_sale_unit">
        <source>Sale Unit</source>
        <translation>Unité de vente</translation>
    </message>
    <message id="label_purchase_unit">
        <source>Purchase Unit</source>
        <translation>Unité d'achat</translation>
    </message>
    <message id="toggle_for_sale">
        <source>For Sale</source>
        <translation>En vente</translation>
    </message>
    <message id="subtitle_for_sale">
        <source>This product can be sold</source>
        <translation>Peut être vendu aux clients</translation>
    </message>
    <message id="toggle_raw_material">
        <source>Raw Material</source>
        <translation>Matière première</translation>
    </message>
    <message id="subtitle_raw_material">
        <source>Used to make other products</source>
        <translation>Utilisé pour la production</translation>
    </message>
    <message id="toggle_pos_channel">
        <source>Point of Sale</source>
        <translation>Point de vente</translation>
    </message>
    <message id="subtitle_available_pos">
        <source>Available at the register</source>
        <translation>Disponible en caisse</translation>
    </message>
    <message id="toggle_website_channel">
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message id="subtitle_available_online">
        <source>Available in the online shop</source>
        <translation>Disponible sur la boutique en ligne</translation>
    </message>
    <message id="toggle_quotes_invoices">
        <source>Quotes &amp; Invoices</source>
        <translation>Devis et factures</translation>
    </message>
    <message id="subtitle_available_docs">
        <source>Available on quotes and invoices</source>
        <translation>Disponible dans les documents</translation>
    </message>
    <message id="toggle_stockable">
        <source>Stocked</source>
        <translation>Géré en stock</translation>
    </message>
    <message id="subtitle_track_inventory">
        <source>Track the stock of this product</source>
        <translation>Suivre les niveaux de stock</translation>
    </message>
    <message id="subtitle_weighed_desc">
        <source>Sold by weight on a scale</source>
        <translation>Vendu au poids (kg, g…)</translation>
    </message>
    <message id="margin_brute">
        <source>Gross Margin</source>
        <translation>Marge brute</translation>
    </message>
    <message id="margin_taux_marge">
        <source>Markup Rate</source>
        <translation>Taux de marge</translation>
    </message>
    <message id="margin_taux_marque">
        <source>Margin Rate</source>
        <translation>Taux de marque</translation>
    </message>
    <message id="margin_coefficient">
        <source>Coefficient</source>
        <translation>Coefficient</translation>
    </message>
    <message id="label_price_ht">
        <source>Price HT</source>
        <translation>Prix HT</translation>
    </message>
    <message id="label_price_ttc">
        <source>Price TTC</source>
        <translation>Prix TTC</translation>
    </message>
    <message id="label_cost_ht">
        <source>Cost HT</source>
        <translation>Coût HT</translation>
    </message>
    <message id="label_cost_ttc">
        <source>Cost TTC</source>
        <translation>Coût TTC</translation>
    </message>
    <message id="label_min_price">
        <source>Minimum Price</source>
        <translation>Prix minimum</translation>
    </message>
    <message id="label_wholesale_price">
        <source>Wholesale Price</source>
        <translation>Prix de gros</translation>
    </message>
    <message id="label_plu_code">
        <source>PLU Code</source>
        <translation>Code PLU</translation>
    </message>
    <message id="label_price_mode">
        <source>Price Mode</source>
        <translation>Mode de prix</translation>
    </message>
    <message id="label_tva_rate">
        <source>VAT Rate</source>
        <translation>Taux de TVA</translation>
    </message>
    <message id="label_minimum_stock">
        <source>Minimum Stock</source>
        <translation>Stock minimum</translation>
    </message>
    <message id="label_maximum_stock">
        <source>Maximum Stock</source>
        <translation>Stock maximum</translation>
    </message>
    <message id="label_reorder_point">
        <source>Reorder Point</source>
        <translation>Seuil de réapprovisionnement</translation>
    </message>
    <message id="label_reorder_qty">
        <source>Reorder Quantity</source>
        <translation>Quantité de réapprovisionnement</translation>
    </message>
    <message id="add_variant">
        <source>Add Variant</source>
        <translation>Ajouter une variante</translation>
    </message>
    <message id="product_variants_title">
        <source>Product Variants</source>
        <translation>Variantes du produit</translation>
    </message>
    <message id="no_variants_yet">
        <source>No variants yet</source>
        <translation>Aucune variante pour l'instant</translation>
    </message>
    <message id="add_variants_hint">
        <source>Add variants such as sizes or colors.</source>
        <translation>Ajoutez des variantes comme la taille, la couleur ou le parfum</translation>
    </message>
    <message id="add_component">
        <source>Add Component</source>
        <translation>Ajouter un composant</translation>
    </message>
    <message id="fill_in_details">
        <source>Fill in the details below</source>
        <translation>Renseignez les informations ci-dessous</translation>
    </message>
    <message id="section_units">
        <source>Units</source>
        <translation>Unités</translation>
    </message>
    <message id="toggle_active">
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message id="label_inactive">
        <source>Inactive</source>
        <translation>Inactif</translation>
    </message>
    <message id="toggle_weighed">
        <source>Sold by Weight</source>
        <translation>Au poids</translation>
    </message>
    <message id="label_barcode_field">
        <source>Barcode</source>
        <translation>Code-barres</translation>
    </message>
    <message id="label_barcode_format">
        <source>Barcode Format</source>
        <translation>Format du code-barres</translation>
    </message>
    <message id="no_category_option">
        <source>— No Category —</source>
        <translation>— Sans catégorie —</translation>
    </message>
    <message id="add_bundle_hint">
        <source>Add the products that make up this bundle.</source>
        <translation>Ajoutez des produits à ce lot</translation>
    </message>
    <message id="label_create_product">
        <source>Create Product</source>
        <translation>Créer le produit</translation>
    </message>
    <message id="inventory_info_bullets">
        <source>• Each sale takes its items out of stock.
• A refund puts its items back in stock.
• Use Adjust Stock to correct a count.
• Low stock shows when the level reaches the minimum.</source>
        <translation>• Stock minimum : déclenche les alertes de stock faible
• Seuil de réapprovisionnement : déclenche les suggestions d'achat
• Quantité de réapprovisionnement : quantité suggérée à commander
• Stock maximum : évite les commandes excessives</translation>
    </message>
    <message id="section_category_image">
        <source>Category Image</source>
        <translation>Image de la catégorie</translation>
    </message>
    <message id="label_no_image">
        <source>No image</source>
        <translation>Aucune image</translation>
    </message>
    <message id="section_category_name">
        <source>Category Name</source>
        <translation>Nom de la catégorie</translation>
    </message>
    <message id="section_parent_category">
        <source>Parent Category</source>
        <translation>Catégorie parente</translation>
    </message>
    <message id="section_status">
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message id="subtitle_category_active">
        <source>Show this category at the register</source>
        <translation>La catégorie est visible dans le catalogue</translation>
    </message>
    <message id="label_new_category">
        <source>New Category</source>
        <translation>Nouvelle catégorie</translation>
    </message>
    <message id="label_name_arabic">
        <source>Name (Arabic)</source>
        <translation>Nom (arabe)</translation>
    </message>
    <message id="label_name_english">
        <source>Name (English)</source>
        <translation>Nom (anglais)</translation>
    </message>
    <message id="label_name_french">
        <source>Name (French)</source>
        <translation>Nom (français)</translation>
    </message>
    <message id="change_image">
        <source>Change Image</source>
        <translation>Changer l'image</translation>
    </message>
    <message id="edit_category">
        <source>Edit Category</source>
        <translation>Modifier la catégorie</translation>
    </message>
    <message id="create_category">
        <source>Create Category</source>
        <translation>Créer la catégorie</translation>
    </message>
    <message id="choose_image">
        <source>Choose Image</source>
        <translation>Choisir une image</translation>
    </message>
    <message id="no_image_selected">
        <source>No image selected</source>
        <translation>Aucune image sélectionnée</translation>
    </message>
    <message id="image_unavailable">
        <source>Image unavailable</source>
        <translation>Image indisponible</translation>
    </message>
    <message id="failed_to_load_image">
        <source>Failed to load the image</source>
        <translation>Impossible de charger l'image</translation>
    </message>
    <message id="price_below_cost_warning">
        <source>The selling price is below the cost price</source>
        <translation>⚠ Le prix de vente est inférieur au coût !</translation>
    </message>
    <message id="price_required">
        <source>Price is required</source>
        <translation>Le prix est obligatoire</translation>
    </message>
    <message id="invalid_price">
        <source>Invalid price</source>
        <translation>Prix invalide</translation>
    </message>
    <message id="product_name_required">
        <source>Product name is required</source>
        <translation>Le nom du produit est obligatoire</translation>
    </message>
    <message id="sku_required">
        <source>SKU is required</source>
        <translation>Le SKU est obligatoire</translation>
    </message>
    <message id="settings_merchant_info">
        <source>Merchant Information</source>
        <translation>Informations du commerce</translation>
    </message>
    <message id="settings_tax_config">
        <source>Tax Settings</source>
        <translation>Configuration de la TVA</translation>
    </message>
    <message id="settings_receipt_format">
        <source>Receipt Format</source>
        <translation>Format du ticket</translation>
    </message>
    <message id="settings_display_options">
        <source>Display Options</source>
        <translation>Options d'affichage</translation>
    </message>
    <message id="settings_footer_msg_section">
        <source>Footer Message</source>
        <translation>Message de bas de ticket</translation>
    </message>
    <message id="label_business_name">
        <source>Business Name</source>
        <translation>Nom du commerce *</translation>
    </message>
    <message id="hint_business_name">
        <source>Kortiva Shop</source>
        <translation>Kortiva Shop</translation>
    </message>
    <message id="label_address">
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message id="hint_address">
        <source>Street, city</source>
        <translation>123 rue Principale, Casablanca</translation>
    </message>
    <message id="label_phone">
        <source>Phone</source>
        <translation>Téléphone</translation>
    </message>
    <message id="label_email_field">
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message id="hint_contact_email">
        <source>contact@myshop.ma</source>
        <translation>contact@myshop.ma</translation>
    </message>
    <message id="label_website_field">
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message id="hint_website">
        <source>www.myshop.ma</source>
        <translation>www.myshop.ma</translation>
    </message>
    <message id="label_tax_id_ice">
        <source>Tax ID / ICE</source>
        <translation>Identifiant fiscal / ICE</translation>
    </message>
    <message id="hint_ice_number">
        <source>e.g. 001234567890123</source>
        <translation>ex. 001234567890123</translation>
    </message>
    <message id="label_tax_label_field">
        <source>Tax Label</source>
        <translation>Libellé de la taxe</translation>
    </message>
    <message id="hint_tax_label_text">
        <source>e.g. VAT</source>
        <translation>TVA / VAT / GST</translation>
    </message>
    <message id="rate_percent">
        <source>Rate (%)</source>
        <translation>Taux (%)</translation>
    </message>
    <message id="settings_show_tax_breakdown_title">
        <source>Show Tax Breakdown</source>
        <translation>Afficher le détail de la TVA sur le ticket</translation>
    </message>
    <message id="subtitle_show_tax_line">
        <source>Print the tax line on the receipt</source>
        <translation>Imprime la ligne de TVA (ex. TVA 20%: 7.67 DH)</translation>
    </message>
    <message id="label_paper_size">
        <source>Paper Size</source>
        <translation>Format de papier par défaut</translation>
    </message>
    <message id="settings_show_order_num_title">
        <source>Show Order Number</source>
        <translation>Afficher le numéro de commande</translation>
    </message>
    <message id="subtitle_show_order_ref">
        <source>Print the order reference on the receipt</source>
        <translation>Imprime la référence #ORDER-001 sur le ticket</translation>
    </message>
    <message id="settings_show_datetime_title">
        <source>Show Date and Time</source>
        <translation>Afficher la date et l'heure</translation>
    </message>
    <message id="subtitle_show_datetime">
        <source>Print the date and time of the sale</source>
        <translation>Imprime la date et l'heure de la transaction</translation>
    </message>
    <message id="settings_show_barcode_title">
        <source>Show Barcode</source>
        <translation>Afficher le code-barres / QR</translation>
    </message>
    <message id="subtitle_show_qr">
        <source>Print a QR code with the order reference</source>
        <translation>Imprime un code scannable en bas du document (A4/A5 uniquement)</translation>
    </message>
    <message id="hint_footer_message">
        <source>Thank you for your visit!</source>
        <translation>Merci ! À bientôt…</translation>
    </message>
    <message id="label_preview">
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message id="label_test_print">
        <source>Test Print</source>
        <translation>Impression test</translation>
    </message>
    <message id="settings_printer_profiles">
        <source>Printer Profiles</source>
        <translation>Profils d'imprimante</translation>
    </message>
    <message id="label_add_profile">
        <source>Add Profile</source>
        <translation>Ajouter un profil</translation>
    </message>
    <message id="settings_discover_printers">
        <source>Discover Printers</source>
        <translation>Rechercher des imprimantes</translation>
    </message>
    <message id="label_scan_network">
        <source>Scan Network</source>
        <translation>Analyser le réseau</translation>
    </message>
    <message id="label_scan_bluetooth">
        <source>Scan Bluetooth</source>
        <translation>Analyser le Bluetooth</translation>
    </message>
    <message id="label_remove_logo">
        <source>Remove Logo</source>
        <translation>Retirer</translation>
    </message>
    <message id="no_logo">
        <source>No logo</source>
        <translation>Aucun logo</translation>
    </message>
    <message id="show_label">
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message id="tax_disabled_message">
        <source>Tax is turned off: receipts show no tax line.</source>
        <translation>La TVA est désactivée — les tickets n'afficheront aucune ligne de taxe.</translation>
    </message>
    <message id="pos_settings_title">
        <source>POS Settings</source>
        <translation>Paramètres de la caisse</translation>
    </message>
    <message id="connect_label">
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message id="shift_summary_tab">
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message id="shift_details_tab">
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message id="transactions_label">
        <source>Transactions</source>
        <translation>Mouvements</translation>
    </message>
    <message id="orders_summary">
        <source>Orders Summary</source>
        <translation>Résumé des commandes</translation>
    </message>
    <message id="cash_orders">
        <source>Cash Orders</source>
        <translation>Commandes en espèces</translation>
    </message>
    <message id="card_orders">
        <source>Card Orders</source>
        <translation>Commandes par carte</translation>
    </message>
    <message id="total_collected">
        <source>Total Collected</source>
        <translation>Total encaissé</translation>
    </message>
    <message id="cash_drawer_label">
        <source>Cash Drawer</source>
        <translation>Tiroir-caisse</translation>
    </message>
    <message id="actual_cash_counted">
        <source>Actual Cash Counted</source>
        <translation>Espèces comptées</translation>
    </message>
    <message id="refunds_label">
        <source>Refunds</source>
        <translation>Remboursements</translation>
    </message>
    <message id="cash_transactions_label">
        <source>Cash Transactions</source>
        <translation>Mouvements de caisse</translation>
    </message>
    <message id="orders_during_shift">
        <source>Orders During the Shift</source>
        <translation>Commandes de la session</translation>
    </message>
    <message id="cash_drawer_summary">
        <source>Cash Drawer Summary</source>
        <translation>Résumé du tiroir-caisse</translation>
    </message>
    <message id="payment_methods">
        <source>Payment Methods</source>
        <translation>Modes de paiement</translation>
    </message>
    <message id="col_supplier">
        <source>SUPPLIER</source>
        <translation>FOURNISSEUR</translation>
    </message>
    <message id="col_due">
        <source>DUE</source>
        <translation>RESTE DÛ</translation>
    </message>
    <message id="delete_purchase_order">
        <source>Delete Purchase Order</source>
        <translation>Supprimer le bon de commande</translation>
    </message>
    <message id="delete_po_word">
        <source>Delete this purchase order?</source>
        <translation>Supprimer</translation>
    </message>
    <message id="no_matching_po">
        <source>No matching purchase orders</source>
        <translation>Aucun bon de commande correspondant</translation>
    </message>
    <message id="section_outstanding_balances">
        <source>Outstanding Balances</source>
        <translation>Soldes impayés</translation>
    </message>
    <message id="print_label">
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message id="print_report">
        <source>Print Report</source>
        <translation>Imprimer le rapport</translation>
    </message>
    <message id="delete_profile">
        <source>Delete Profile</source>
        <translation>Supprimer le profil ?</translation>
    </message>
    <message id="delete_scale_profile">
        <source>Delete Scale Profile</source>
        <translation>Supprimer le profil de balance ?</translation>
    </message>
    <message id="receipt_preview">
        <source>Receipt Preview</source>
        <translation>Aperçu du ticket</translation>
    </message>
    <message id="label_scan_lan">
        <source>Scan LAN</source>
        <translation>Analyser le réseau local</translation>
    </message>
    <message id="label_add_scale">
        <source>Add Scale</source>
        <translation>Ajouter une balance</translation>
    </message>
    <message id="settings_scale_profiles">
        <source>Scale Profiles</source>
        <translation>Profils de balance</translation>
    </message>
    <message id="settings_discover_scales">
        <source>Discover Scales</source>
        <translation>Rechercher des balances</translation>
    </message>
    <message id="settings_plu_sync">
        <source>PLU Sync</source>
        <translation>Synchronisation PLU</translation>
    </message>
    <message id="peripheral_devices">
        <source>Peripheral Devices</source>
        <translation>Périphériques</translation>
    </message>
    <message id="title_barcode_scanner">
        <source>Barcode Scanner</source>
        <translation>Lecteur de codes-barres</translation>
    </message>
    <message id="subtitle_barcode_scanner">
        <source>USB or Bluetooth scanner in keyboard mode</source>
        <translation>Accepter la saisie d'un lecteur USB HID</translation>
    </message>
    <message id="title_cash_drawer">
        <source>Cash Drawer</source>
        <translation>Tiroir-caisse</translation>
    </message>
    <message id="subtitle_cash_drawer">
        <source>Opened through the receipt printer</source>
        <translation>Ouvrir automatiquement le tiroir après une vente</translation>
    </message>
    <message id="title_scale_integration">
        <source>Scale Integration</source>
        <translation>Balance connectée</translation>
    </message>
    <message id="subtitle_scale_integration">
        <source>Read weights and send PLUs to scales</source>
        <translation>Lire le poids directement sur la balance connectée</translation>
    </message>
    <message id="title_customer_display">
        <source>Customer Display</source>
        <translation>Afficheur client</translation>
    </message>
    <message id="subtitle_customer_display">
        <source>Show the cart to the customer</source>
        <translation>Afficher le total de la commande sur l'afficheur client</translation>
    </message>
    <message id="label_pushing">
        <source>Sending...</source>
        <translation>Envoi…</translation>
    </message>
    <message id="label_push_to_scale">
        <source>Send to Scale</source>
        <translation>Envoyer vers la balance</translation>
    </message>
    <message id="label_reading">
        <source>Reading...</source>
        <translation>Lecture…</translation>
    </message>
    <message id="label_import_from_scale">
        <source>Import from Scale</source>
        <translation>Importer depuis la balance</translation>
    </message>
    <message id="no_terminal_registered">
        <source>No terminal registered</source>
        <translation>Aucun terminal enregistré</translation>
    </message>
    <message id="label_save_logo">
        <source>Save Logo</source>
        <translation>Enregistrer le logo</translation>
    </message>
    <message id="label_added">
        <source>Added</source>
        <translation>Ajoutée</translation>
    </message>
    <message id="label_add">
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message id="save_changes">
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message id="label_create_profile">
        <source>Create Profile</source>
        <translation>Créer le profil</translation>
    </message>
    <message id="select_logo_image">
        <source>Select a logo image</source>
        <translation>Choisir l'image du logo</translation>
    </message>
    <message id="device_information">
        <source>Device Information</source>
        <translation>Informations de l'appareil</translation>
    </message>
    <message id="connection_information">
        <source>Connection Information</source>
        <translation>Informations de connexion</translation>
    </message>
    <message id="branch_logo_title">
        <source>Branch Logo</source>
        <translation>Logo du magasin</translation>
    </message>
    <message id="info_device_name">
        <source>Device Name</source>
        <translation>Nom de l'appareil</translation>
    </message>
    <message id="info_terminal_id">
        <source>Terminal ID</source>
        <translation>ID du terminal</translation>
    </message>
    <message id="info_business_type">
        <source>Business Type</source>
        <translation>Type d'activité</translation>
    </message>
    <message id="info_tenant_id">
        <source>Tenant ID</source>
        <translation>ID de l'entreprise</translation>
    </message>
    <message id="info_branch_id">
        <source>Branch ID</source>
        <translation>ID du magasin</translation>
    </message>
    <message id="receipt_logo_subtitle">
        <source>Printed at the top of every receipt</source>
        <translation>Logo imprimé par défaut sur les tickets, factures et devis.</translation>
    </message>
    <message id="label_upload_logo_full">
        <source>Upload Logo</source>
        <translation>Importer un logo</translation>
    </message>
    <message id="hint_search_plu">
        <source>Search PLU...</source>
        <translation>Rechercher par numéro PLU ou par nom…</translation>
    </message>
    <message id="edit_printer_profile">
        <source>Edit Printer Profile</source>
        <translation>Modifier le profil d'imprimante</translation>
    </message>
    <message id="new_printer_profile">
        <source>New Printer Profile</source>
        <translation>Nouveau profil d'imprimante</translation>
    </message>
    <message id="label_profile_name">
        <source>Profile Name</source>
        <translation>Nom du profil</translation>
    </message>
    <message id="hint_profile_name">
        <source>e.g. Counter printer</source>
        <translation>ex. Ticket caisse, Cuisine, Administration…</translation>
    </message>
    <message id="label_paper_format">
        <source>Paper Format</source>
        <translation>Format du papier</translation>
    </message>
    <message id="label_connection_type">
        <source>Connection Type</source>
        <translation>Type de connexion</translation>
    </message>
    <message id="conn_installed">
        <source>Installed Printer</source>
        <translation>Installée</translation>
    </message>
    <message id="conn_network_direct">
        <source>Network (Direct IP)</source>
        <translation>Réseau direct</translation>
    </message>
    <message id="conn_print_server">
        <source>Print Server</source>
        <translation>Serveur d'impression</translation>
    </message>
    <message id="conn_bluetooth">
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message id="no_installed_printers">
        <source>No installed printers found</source>
        <translation>Aucune imprimante installée trouvée</translation>
    </message>
    <message id="label_default">
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message id="label_select_os_printer">
        <source>Select a System Printer</source>
        <translation>Choisir une imprimante du système</translation>
    </message>
    <message id="label_printer_ip">
        <source>Printer IP Address</source>
        <translation>Adresse IP de l'imprimante</translation>
    </message>
    <message id="label_port_printer">
        <source>Port</source>
        <translation>Port (par défaut : 9100)</translation>
    </message>
    <message id="label_print_server_path">
        <source>Print Server Path</source>
        <translation>Chemin du serveur d'impression</translation>
    </message>
    <message id="label_bluetooth_mac">
        <source>Bluetooth MAC Address</source>
        <translation>Adresse MAC Bluetooth</translation>
    </message>
    <message id="edit_scale_profile">
        <source>Edit Scale Profile</source>
        <translation>Modifier le profil de balance</translation>
    </message>
    <message id="new_scale_profile">
        <source>New Scale Profile</source>
        <translation>Nouveau profil de balance</translation>
    </message>
    <message id="label_scale_name">
        <source>Scale Name</source>
        <translation>Nom de la balance</translation>
    </message>
    <message id="hint_scale_name">
        <source>e.g. Counter scale</source>
        <translation>ex. Traiteur, Boucherie, Fruits et légumes…</translation>
    </message>
    <message id="label_plu_sync_protocol">
        <source>PLU Sync Protocol</source>
        <translation>Protocole de synchronisation PLU</translation>
    </message>
    <message id="conn_embedded_barcode">
        <source>Embedded Barcode</source>
        <translation>Code-barres intégré</translation>
    </message>
    <message id="conn_network_tcp">
        <source>Network (TCP)</source>
        <translation>Réseau TCP</translation>
    </message>
    <message id="conn_serial_com">
        <source>Serial (COM)</source>
        <translation>Port série (COM)</translation>
    </message>
    <message id="label_ean_barcode_structure">
        <source>EAN Barcode Structure</source>
        <translation>STRUCTURE DU CODE-BARRES EAN</translation>
    </message>
    <message id="label_weight">
        <source>Weight</source>
        <translation>Poids</translation>
    </message>
    <message id="label_price">
        <source>Price</source>
        <translation>Prix</translation>
    </message>
    <message id="label_prefix">
        <source>Prefix</source>
        <translation>Préfixe</translation>
    </message>
    <message id="label_total_length">
        <source>Total Length</source>
        <translation>Longueur totale</translation>
    </message>
    <message id="label_decimals">
        <source>Decimals</source>
        <translation>Décimales</translation>
    </message>
    <message id="label_plu_start">
        <source>PLU Start</source>
        <translation>Début PLU (à partir de 0)</translation>
    </message>
    <message id="label_plu_length">
        <source>PLU Length</source>
        <translation>Longueur PLU</translation>
    </message>
    <message id="label_value_start">
        <source>Value Start</source>
        <translation>Début de la valeur</translation>
    </message>
    <message id="label_value_length">
        <source>Value Length</source>
        <translation>Longueur de la valeur</translation>
    </message>
    <message id="label_create_scale">
        <source>Create Scale</source>
        <translation>Créer la balance</translation>
    </message>
    <message id="label_scale_ip">
        <source>Scale IP Address</source>
        <translation>Adresse IP de la balance</translation>
    </message>
    <message id="label_port_scale">
        <source>Port</source>
        <translation>Port (par défaut : 8000)</translation>
    </message>
    <message id="label_com_port">
        <source>COM Port</source>
        <translation>Port COM</translation>
    </message>
    <message id="label_baud_rate">
        <source>Baud Rate</source>
        <translation>Débit en bauds (par défaut : 9600)</translation>
    </message>
    <message id="doc_invoice">
        <source>INVOICE</source>
        <translation>FACTURE</translation>
    </message>
    <message id="doc_quote">
        <source>QUOTE</source>
        <translation>DEVIS</translation>
    </message>
    <message id="doc_purchase_order">
        <source>PURCHASE ORDER</source>
        <translation>BON DE COMMANDE</translation>
    </message>
    <message id="doc_shift_report">
        <source>SHIFT REPORT</source>
        <translation>RAPPORT DE SESSION</translation>
    </message>
    <message id="doc_shift_open">
        <source>OPEN</source>
        <translation>OUVERTE</translation>
    </message>
    <message id="doc_shift_closed">
        <source>CLOSED</source>
        <translation>FERMÉE</translation>
    </message>
    <message id="doc_invoice_num">
        <source>Invoice #</source>
        <translation>Facture N°</translation>
    </message>
    <message id="doc_quote_num">
        <source>Quote #</source>
        <translation>Devis N°</translation>
    </message>
    <message id="doc_po_num">
        <source>PO #</source>
        <translation>BC N°</translation>
    </message>
    <message id="doc_order">
        <source>Order</source>
        <translation>Commande</translation>
    </message>
    <message id="doc_date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="doc_due_date">
        <source>Due Date</source>
        <translation>Échéance</translation>
    </message>
    <message id="doc_valid_until">
        <source>Valid Until</source>
        <translation>Valable jusqu'au</translation>
    </message>
    <message id="doc_customer">
        <source>Customer</source>
        <translation>Client</translation>
    </message>
    <message id="doc_supplier">
        <source>Supplier</source>
        <translation>Fournisseur</translation>
    </message>
    <message id="doc_status">
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message id="doc_payment">
        <source>Payment</source>
        <translation>Paiement</translation>
    </message>
    <message id="doc_expected">
        <source>Expected</source>
        <translation>Livraison prévue</translation>
    </message>
    <message id="doc_expected_delivery">
        <source>Expected Delivery</source>
        <translation>Livraison prévue</translation>
    </message>
    <message id="doc_cashier">
        <source>Cashier</source>
        <translation>Caissier</translation>
    </message>
    <message id="doc_opened">
        <source>Opened</source>
        <translation>Ouverture</translation>
    </message>
    <message id="doc_closed">
        <source>Closed</source>
        <translation>Fermeture</translation>
    </message>
    <message id="doc_duration">
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message id="doc_still_active">
        <source>Still Active</source>
        <translation>Toujours ouverte</translation>
    </message>
    <message id="doc_item">
        <source>ITEM</source>
        <translation>ARTICLE</translation>
    </message>
    <message id="doc_items">
        <source>ITEMS</source>
        <translation>ARTICLES</translation>
    </message>
    <message id="doc_product">
        <source>PRODUCT</source>
        <translation>PRODUIT</translation>
    </message>
    <message id="doc_qty">
        <source>QTY</source>
        <translation>QTÉ</translation>
    </message>
    <message id="doc_unit_price">
        <source>UNIT PRICE</source>
        <translation>PRIX UNIT.</translation>
    </message>
    <message id="doc_sku">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="doc_ordered">
        <source>ORDERED</source>
        <translation>COMMANDÉ</translation>
    </message>
    <message id="doc_received">
        <source>RECEIVED</source>
        <translation>REÇU</translation>
    </message>
    <message id="doc_cost">
        <source>COST</source>
        <translation>COÛT</translation>
    </message>
    <message id="doc_col_date">
        <source>DATE</source>
        <translation>DATE</translation>
    </message>
    <message id="doc_col_method">
        <source>METHOD</source>
        <translation>MODE</translation>
    </message>
    <message id="doc_col_amount">
        <source>AMOUNT</source>
        <translation>MONTANT</translation>
    </message>
    <message id="doc_col_reference">
        <source>REFERENCE</source>
        <translation>RÉFÉRENCE</translation>
    </message>
    <message id="doc_col_pm">
        <source>PAYMENT METHOD</source>
        <translation>MODE DE PAIEMENT</translation>
    </message>
    <message id="doc_col_type">
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message id="doc_col_description">
        <source>DESCRIPTION</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message id="doc_col_time">
        <source>TIME</source>
        <translation>HEURE</translation>
    </message>
    <message id="doc_col_ref">
        <source>REF</source>
        <translation>RÉF.</translation>
    </message>
    <message id="doc_col_payment">
        <source>PAYMENT</source>
        <translation>PAIEMENT</translation>
    </message>
    <message id="doc_subtotal">
        <source>SUBTOTAL</source>
        <translation>SOUS-TOTAL</translation>
    </message>
    <message id="doc_subtotal_ht">
        <source>Subtotal HT</source>
        <translation>Sous-total HT</translation>
    </message>
    <message id="doc_tva">
        <source>TVA</source>
        <translation>TVA</translation>
    </message>
    <message id="doc_tax">
        <source>TAX</source>
        <translation>TVA</translation>
    </message>
    <message id="doc_discount">
        <source>DISCOUNT</source>
        <translation>REMISE</translation>
    </message>
    <message id="doc_discount_item">
        <source>Discount</source>
        <translation>Remise</translation>
    </message>
    <message id="doc_shipping">
        <source>SHIPPING</source>
        <translation>LIVRAISON</translation>
    </message>
    <message id="doc_total_ttc">
        <source>TOTAL TTC</source>
        <translation>TOTAL TTC</translation>
    </message>
    <message id="doc_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="doc_paid">
        <source>PAID</source>
        <translation>PAYÉ</translation>
    </message>
    <message id="doc_balance_due">
        <source>BALANCE DUE</source>
        <translation>RESTE À PAYER</translation>
    </message>
    <message id="doc_due">
        <source>DUE</source>
        <translation>RESTE DÛ</translation>
    </message>
    <message id="doc_notes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="doc_terms">
        <source>Terms</source>
        <translation>Conditions</translation>
    </message>
    <message id="doc_terms_conditions">
        <source>TERMS &amp; CONDITIONS</source>
        <translation>CONDITIONS GÉNÉRALES</translation>
    </message>
    <message id="doc_payments">
        <source>Payments</source>
        <translation>Paiements</translation>
    </message>
    <message id="doc_thank_you">
        <source>Thank You!</source>
        <translation>Merci !</translation>
    </message>
    <message id="doc_thank_you_business">
        <source>Thank you for your business!</source>
        <translation>Merci de votre confiance !</translation>
    </message>
    <message id="doc_thank_you_pos">
        <source>Thank you — Kortiva POS</source>
        <translation>Merci — Kortiva POS</translation>
    </message>
    <message id="doc_opening_amount">
        <source>Opening Amount</source>
        <translation>Fond de caisse</translation>
    </message>
    <message id="doc_total_orders">
        <source>Total Orders</source>
        <translation>Total commandes</translation>
    </message>
    <message id="doc_transactions">
        <source>Transactions</source>
        <translation>Mouvements</translation>
    </message>
    <message id="doc_total_sales">
        <source>Total Sales</source>
        <translation>Total des ventes</translation>
    </message>
    <message id="doc_payment_methods">
        <source>PAYMENT METHODS</source>
        <translation>MODES DE PAIEMENT</translation>
    </message>
    <message id="doc_method">
        <source>Method</source>
        <translation>Mode</translation>
    </message>
    <message id="doc_total_collected">
        <source>TOTAL COLLECTED</source>
        <translation>TOTAL ENCAISSÉ</translation>
    </message>
    <message id="doc_cheque_details">
        <source>CHEQUE DETAILS</source>
        <translation>DÉTAIL DES CHÈQUES</translation>
    </message>
    <message id="doc_cash_drawer">
        <source>CASH DRAWER</source>
        <translation>TIROIR-CAISSE</translation>
    </message>
    <message id="doc_cash_sales">
        <source>Cash Sales</source>
        <translation>Ventes espèces</translation>
    </message>
    <message id="doc_cash_refunds">
        <source>Cash Refunds</source>
        <translation>Remboursements espèces</translation>
    </message>
    <message id="doc_cash_drops">
        <source>Cash Drops</source>
        <translation>Retraits de caisse</translation>
    </message>
    <message id="doc_cash_payouts">
        <source>Cash Payouts</source>
        <translation>Sorties de caisse</translation>
    </message>
    <message id="doc_expected_cash">
        <source>Expected Cash</source>
        <translation>Espèces attendues</translation>
    </message>
    <message id="doc_actual_cash">
        <source>Actual Cash</source>
        <translation>Espèces réelles</translation>
    </message>
    <message id="doc_actual_cash_counted">
        <source>Actual Cash Counted</source>
        <translation>Espèces comptées</translation>
    </message>
    <message id="doc_difference">
        <source>Difference</source>
        <translation>Écart</translation>
    </message>
    <message id="doc_in_register">
        <source>IN REGISTER</source>
        <translation>EN CAISSE</translation>
    </message>
    <message id="doc_expected_cash_card">
        <source>EXPECTED CASH</source>
        <translation>ESPÈCES ATTENDUES</translation>
    </message>
    <message id="doc_total_sales_card">
        <source>TOTAL SALES</source>
        <translation>TOTAL DES VENTES</translation>
    </message>
    <message id="doc_difference_card">
        <source>DIFFERENCE</source>
        <translation>ÉCART</translation>
    </message>
    <message id="doc_cash_transactions">
        <source>Cash Transactions</source>
        <translation>Mouvements de caisse</translation>
    </message>
    <message id="doc_sales_summary">
        <source>SALES SUMMARY</source>
        <translation>RÉSUMÉ DES VENTES</translation>
    </message>
    <message id="doc_payment_breakdown">
        <source>PAYMENT BREAKDOWN</source>
        <translation>RÉPARTITION DES PAIEMENTS</translation>
    </message>
    <message id="doc_cash_details">
        <source>CASH DETAILS</source>
        <translation>DÉTAIL DES ESPÈCES</translation>
    </message>
    <message id="doc_orders_summary">
        <source>ORDERS SUMMARY</source>
        <translation>RÉSUMÉ DES COMMANDES</translation>
    </message>
    <message id="doc_invoice_num_short">
        <source>Inv#</source>
        <translation>Fact. N°</translation>
    </message>
    <message id="doc_quote_num_short">
        <source>Quote#</source>
        <translation>Devis N°</translation>
    </message>
    <message id="doc_po_num_short">
        <source>PO#</source>
        <translation>BC N°</translation>
    </message>
    <message id="doc_due_short">
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message id="doc_valid_short">
        <source>Valid</source>
        <translation>Valable</translation>
    </message>
    <message id="doc_orders">
        <source>Orders</source>
        <translation>Commandes</translation>
    </message>
    <message id="doc_item_count">
        <source>Items</source>
        <translation>Articles</translation>
    </message>
    <message id="damage_title">
        <source>Kortiva POS cannot start: local data is damaged</source>
        <translation>Kortiva POS ne peut pas démarrer : des données locales sont endommagées</translation>
    </message>
    <message id="damage_nothing_replaced">
        <source>No file was replaced or deleted.</source>
        <translation>Aucun fichier n'a été remplacé ni supprimé.</translation>
    </message>
    <message id="damage_store">
        <source>The encrypted store (terminal configuration and API token, users, receipt and printer settings)</source>
        <translation>Le coffre chiffré (configuration du terminal et jeton d'API, utilisateurs, réglages des tickets et des imprimantes)</translation>
    </message>
    <message id="damage_database">
        <source>The local database (catalogue, customers, sales and register shifts)</source>
        <translation>La base de données locale (catalogue, clients, ventes et sessions de caisse)</translation>
    </message>
    <message id="damage_store_damaged">
        <source>The store file is damaged, or was sealed with another key.</source>
        <translation>Le fichier du coffre est endommagé, ou a été scellé avec une autre clé.</translation>
    </message>
    <message id="damage_store_key_missing">
        <source>The store's key file is missing.</source>
        <translation>Le fichier de clé du coffre est introuvable.</translation>
    </message>
    <message id="damage_store_key_damaged">
        <source>The store's key file is damaged.</source>
        <translation>Le fichier de clé du coffre est endommagé.</translation>
    </message>
    <message id="damage_database_empty">
        <source>The database file is empty (0 bytes): it was cut short, for example by a full disk or a power cut.</source>
        <translation>Le fichier de la base est vide (0 octet) : il a été tronqué, par exemple par un disque plein ou une coupure de courant.</translation>
    </message>
    <message id="damage_database_not_db">
        <source>The file is no longer a database.</source>
        <translation>Le fichier n'est plus une base de données.</translation>
    </message>
    <message id="damage_database_corrupt">
        <source>The database's contents are broken.</source>
        <translation>Le contenu de la base de données est altéré.</translation>
    </message>
    <message id="damage_unreadable">
        <source>The file cannot be read: check that it belongs to the user running Kortiva POS and that the disk works.</source>
        <translation>Le fichier est illisible : vérifiez qu'il appartient à l'utilisateur qui lance Kortiva POS et que le disque fonctionne.</translation>
    </message>
    <message id="damage_file">
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message id="damage_details">
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message id="damage_store_todo">
        <source>An administrator can set this terminal up again, keeping the damaged files aside, with this command:</source>
        <translation>Un administrateur peut reconfigurer ce terminal, en conservant les fichiers endommagés à part, avec cette commande :</translation>
    </message>
    <message id="damage_database_todo">
        <source>Sales not yet sent to the server may be in this file: keep it for your support team. To go on, set it aside and start with an empty database; the catalogue is downloaded again at the next sync.</source>
        <translation>Des ventes pas encore envoyées au serveur peuvent se trouver dans ce fichier : conservez-le pour votre support. Pour continuer, mettez-le de côté et démarrez avec une base vide ; le catalogue sera de nouveau téléchargé à la prochaine synchronisation.</translation>
    </message>
    <message id="damage_set_aside">
        <source>Set aside and start with an empty database</source>
        <translation>Mettre de côté et démarrer avec une base vide</translation>
    </message>
    <message id="damage_set_aside_question">
        <source>The damaged file is renamed and kept beside the new database. The sales it holds will not show on this terminal.</source>
        <translation>Le fichier endommagé est renommé et conservé à côté de la nouvelle base. Les ventes qu'il contient n'apparaîtront pas sur ce terminal.</translation>
    </message>
    <message id="damage_set_aside_failed">
        <source>The damaged file could not be set aside. Check the free disk space and the folder's rights.</source>
        <translation>Le fichier endommagé n'a pas pu être mis de côté. Vérifiez l'espace disque libre et les droits du dossier.</translation>
    </message>
    <message id="damage_check_again">
        <source>Check again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
    <message id="cart_items_count" numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n article</numerusform>
            <numerusform>%n articles</numerusform>
        </translation>
    </message>
    <message id="held_ticket_summary" numerus="yes">
        <source>%n Items - Total: %1 DH</source>
        <translation>
            <numerusform>%n article - Total : %1 DH</numerusform>
            <numerusform>%n articles - Total : %1 DH</numerusform>
        </translation>
    </message>
    <message id="management">
        <source>Management</source>
        <translation>Gestion</translation>
    </message>
    <message id="no_products_found">
        <source>No products found</source>
        <translation>Aucun produit trouvé</translation>
    </message>
    <message id="reports">
        <source>Reports</source>
        <translation>Rapports</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message id="cash_drop_recorded">
        <source>Cash drop of %1 recorded</source>
        <translation>Retrait de caisse de %1 enregistré</translation>
    </message>
    <message id="cash_payout_recorded">
        <source>Payout of %1 recorded</source>
        <translation>Décaissement de %1 enregistré</translation>
    </message>
    <message id="discard">
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message id="server_expected_cash_differs">
        <source>The back office expects %1</source>
        <translation>Le back-office attend %1</translation>
    </message>
    <message id="switch_user_cart_message">
        <source>The cart still has items. Hold them as a ticket to resume later, or discard them?</source>
        <translation>Le panier contient encore des articles. Les mettre en attente pour les reprendre plus tard, ou les abandonner ?</translation>
    </message>
    <message id="saving">
        <source>Saving…</source>
        <translation>Enregistrement…</translation>
    </message>
    <message id="offline_cached_list">
        <source>Offline — showing the list saved on this terminal.</source>
        <translation>Hors ligne — affichage de la liste enregistrée sur ce terminal.</translation>
    </message>
    <message id="pick_date">
        <source>Pick a date</source>
        <translation>Choisir une date</translation>
    </message>
    <message id="pick_date_range">
        <source>Pick a period</source>
        <translation>Choisir une période</translation>
    </message>
    <message id="date_from">
        <source>From</source>
        <translation>Du</translation>
    </message>
    <message id="date_to">
        <source>To</source>
        <translation>Au</translation>
    </message>
    <message id="print_again">
        <source>Print again</source>
        <translation>Imprimer à nouveau</translation>
    </message>
    <message id="base_unit_optional_label">
        <source>Base Unit (optional)</source>
        <translation>Unité de base (facultatif)</translation>
    </message>
    <message id="col_base_unit">
        <source>BASE UNIT</source>
        <translation>UNITÉ DE BASE</translation>
    </message>
    <message id="col_code">
        <source>CODE</source>
        <translation>CODE</translation>
    </message>
    <message id="col_conversion">
        <source>CONVERSION</source>
        <translation>CONVERSION</translation>
    </message>
    <message id="col_name">
        <source>NAME</source>
        <translation>NOM</translation>
    </message>
    <message id="management_refused">
        <source>Only a branch owner, admin or manager can use the management panel.</source>
        <translation>Seuls le propriétaire, l’administrateur ou le gérant de la succursale peuvent utiliser le panneau de gestion.</translation>
    </message>
    <message id="name_arabic_label">
        <source>Name (Arabic)</source>
        <translation>Nom (arabe)</translation>
    </message>
    <message id="name_english_label">
        <source>Name (English)</source>
        <translation>Nom (anglais)</translation>
    </message>
    <message id="name_french_label">
        <source>Name (French)</source>
        <translation>Nom (français)</translation>
    </message>
    <message id="new_unit">
        <source>New Unit</source>
        <translation>Nouvelle unité</translation>
    </message>
    <message id="operator_label">
        <source>Operator</source>
        <translation>Opérateur</translation>
    </message>
    <message id="tab_coming_later">
        <source>This tab comes with a later update.</source>
        <translation>Cet onglet arrivera dans une prochaine mise à jour.</translation>
    </message>
    <message id="unit_value_above_zero">
        <source>Enter a value above 0</source>
        <translation>Saisissez une valeur supérieure à 0</translation>
    </message>
    <message id="with_base">
        <source>With Base</source>
        <translation>Avec base</translation>
    </message>
    <message id="edit_unit">
        <source>Edit Unit</source>
        <translation>Modifier l'unité</translation>
    </message>
    <message id="admins">
        <source>Admins</source>
        <translation>Administrateurs</translation>
    </message>
    <message id="managers">
        <source>Managers</source>
        <translation>Gérants</translation>
    </message>
    <message id="cashiers_stat">
        <source>Cashiers</source>
        <translation>Caissiers</translation>
    </message>
    <message id="col_email">
        <source>EMAIL</source>
        <translation>E-MAIL</translation>
    </message>
    <message id="col_role">
        <source>ROLE</source>
        <translation>RÔLE</translation>
    </message>
    <message id="col_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="col_type">
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message id="col_amount">
        <source>AMOUNT</source>
        <translation>MONTANT</translation>
    </message>
    <message id="col_time">
        <source>TIME</source>
        <translation>HEURE</translation>
    </message>
    <message id="payment_method">
        <source>Payment</source>
        <translation>Paiement</translation>
    </message>
    <message id="no_orders_shift">
        <source>No orders during this shift</source>
        <translation>Aucune commande pendant cette session</translation>
    </message>
    <message id="pin_leave_blank">
        <source>PIN (leave blank to keep)</source>
        <translation>PIN (laisser vide pour le conserver)</translation>
    </message>
    <message id="pin_must_be_4_digits">
        <source>The PIN must be 4 digits</source>
        <translation>Le PIN doit comporter 4 chiffres</translation>
    </message>
    <message id="no_role_to_assign">
        <source>Your role cannot assign staff roles</source>
        <translation>Votre rôle ne permet pas d'attribuer des rôles</translation>
    </message>
    <message id="role_kept_note">
        <source>This role is kept: only an owner or admin can change it</source>
        <translation>Ce rôle est conservé : vous ne pouvez pas l'attribuer</translation>
    </message>
    <message id="panel_role_branch_admin">
        <source>branch admin</source>
        <translation>administrateur de succursale</translation>
    </message>
    <message id="panel_role_branch_manager">
        <source>branch manager</source>
        <translation>gérant de succursale</translation>
    </message>
    <message id="panel_role_branch_owner">
        <source>branch owner</source>
        <translation>propriétaire de succursale</translation>
    </message>
    <message id="col_alert">
        <source>ALERT</source>
        <translation>ALERTE</translation>
    </message>
    <message id="col_category">
        <source>CATEGORY</source>
        <translation>CATÉGORIE</translation>
    </message>
    <message id="col_in_stock">
        <source>IN STOCK</source>
        <translation>EN STOCK</translation>
    </message>
    <message id="col_min_stock">
        <source>MIN STOCK</source>
        <translation>STOCK MIN</translation>
    </message>
    <message id="col_parent">
        <source>PARENT</source>
        <translation>PARENT</translation>
    </message>
    <message id="col_price">
        <source>PRICE</source>
        <translation>PRIX</translation>
    </message>
    <message id="col_product">
        <source>PRODUCT</source>
        <translation>PRODUIT</translation>
    </message>
    <message id="col_sku">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="col_value">
        <source>VALUE</source>
        <translation>VALEUR</translation>
    </message>
    <message id="col_variants">
        <source>VARIANTS</source>
        <translation>VARIANTES</translation>
    </message>
    <message id="new_category">
        <source>New Category</source>
        <translation>Nouvelle catégorie</translation>
    </message>
    <message id="products_linked">
        <source>Products Linked</source>
        <translation>Produits liés</translation>
    </message>
    <message id="tab_bundle">
        <source>Bundle</source>
        <translation>Lot</translation>
    </message>
    <message id="tab_general">
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message id="tab_inventory_tab">
        <source>Inventory</source>
        <translation>Stock</translation>
    </message>
    <message id="tab_pricing">
        <source>Pricing</source>
        <translation>Tarification</translation>
    </message>
    <message id="tab_variants">
        <source>Variants</source>
        <translation>Variantes</translation>
    </message>
    <message id="view_details_tooltip">
        <source>View Details</source>
        <translation>Voir les détails</translation>
    </message>
    <message id="with_products">
        <source>With Products</source>
        <translation>Avec produits</translation>
    </message>
    <message id="with_variants">
        <source>With Variants</source>
        <translation>Avec variantes</translation>
    </message>
    <message id="bank_transfer">
        <source>Bank Transfer</source>
        <translation>Virement bancaire</translation>
    </message>
    <message id="check">
        <source>Check</source>
        <translation>Chèque</translation>
    </message>
    <message id="col_balance">
        <source>BALANCE</source>
        <translation>SOLDE</translation>
    </message>
    <message id="col_due_date">
        <source>DUE DATE</source>
        <translation>ÉCHÉANCE</translation>
    </message>
    <message id="col_paid">
        <source>PAID</source>
        <translation>PAYÉ</translation>
    </message>
    <message id="convert_to_invoice_tip">
        <source>Convert to Invoice</source>
        <translation>Convertir en facture</translation>
    </message>
    <message id="edit_quote_tip">
        <source>Edit Quote</source>
        <translation>Modifier le devis</translation>
    </message>
    <message id="new_quote">
        <source>New Quote</source>
        <translation>Nouveau devis</translation>
    </message>
    <message id="print_invoice_tip">
        <source>Print Invoice</source>
        <translation>Imprimer la facture</translation>
    </message>
    <message id="quote_converted">
        <source>Quote converted to invoice</source>
        <translation>Devis converti en facture</translation>
    </message>
    <message id="view_print">
        <source>View / Print</source>
        <translation>Voir / Imprimer</translation>
    </message>
    <message id="cart_add_customer">
        <source>Add Customer</source>
        <translation>Ajouter un client</translation>
    </message>
    <message id="cart_items_heading">
        <source>ITEMS</source>
        <translation>ARTICLES</translation>
    </message>
    <message id="cart_refund_total">
        <source>REFUND</source>
        <translation>REMBOURSEMENT</translation>
    </message>
    <message id="cart_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="catalog_synced_notice">
        <source>Catalog Synced Successfully</source>
        <translation>Catalogue synchronisé avec succès</translation>
    </message>
    <message id="sync_failed_notice">
        <source>Sync Failed: %1</source>
        <translation>Échec de la synchronisation : %1</translation>
    </message>
    <message id="order_completed_notice">
        <source>Order completed successfully!</source>
        <translation>Commande terminée avec succès !</translation>
    </message>
    <message id="order_failed_notice">
        <source>Failed to create order. Nothing was saved: %1</source>
        <translation>Échec de la création de la commande. Rien n'a été enregistré : %1</translation>
    </message>
    <message id="order_held_notice">
        <source>Order held successfully!</source>
        <translation>Commande mise en attente avec succès !</translation>
    </message>
    <message id="view_receive_pay">
        <source>View / Receive / Pay</source>
        <translation>Voir / Recevoir / Payer</translation>
    </message>
    <message id="cancel_purchase_order">
        <source>Cancel purchase order</source>
        <translation>Annuler le bon de commande</translation>
    </message>
    <message id="cancel_po_message">
        <source>Cancel purchase order %1? The supplier will not deliver it.</source>
        <translation>Annuler le bon de commande %1 ? Le fournisseur ne le livrera pas.</translation>
    </message>
    <message id="cancel_order_action">
        <source>Cancel order</source>
        <translation>Annuler la commande</translation>
    </message>
    <message id="keep_order">
        <source>Keep order</source>
        <translation>Garder la commande</translation>
    </message>
    <message id="error_prefix">
        <source>Error: </source>
        <translation>Erreur : </translation>
    </message>
    <message id="no_purchase_orders">
        <source>No purchase orders yet</source>
        <translation>Aucun bon de commande</translation>
    </message>
    <message id="po_tab_details">
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message id="po_tab_payments">
        <source>Payments</source>
        <translation>Paiements</translation>
    </message>
    <message id="po_tab_history">
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message id="approve_po">
        <source>Approve</source>
        <translation>Approuver</translation>
    </message>
    <message id="receive_po">
        <source>Receive</source>
        <translation>Recevoir</translation>
    </message>
    <message id="add_payment_po">
        <source>Add Payment</source>
        <translation>Ajouter un paiement</translation>
    </message>
    <message id="po_created_at">
        <source>Created</source>
        <translation>Créé le</translation>
    </message>
    <message id="po_approved_at">
        <source>Approved</source>
        <translation>Approuvé le</translation>
    </message>
    <message id="po_approved">
        <source>Purchase order approved</source>
        <translation>Bon de commande approuvé</translation>
    </message>
    <message id="po_payment_added">
        <source>Payment added</source>
        <translation>Paiement ajouté</translation>
    </message>
    <message id="unit_single">
        <source>Single</source>
        <translation>Unité</translation>
    </message>
    <message id="unit_box">
        <source>Box</source>
        <translation>Boîte</translation>
    </message>
    <message id="unit_pack">
        <source>Pack</source>
        <translation>Paquet</translation>
    </message>
    <message id="unit_carton">
        <source>Carton</source>
        <translation>Carton</translation>
    </message>
    <message id="unit_dozen">
        <source>Dozen</source>
        <translation>Douzaine</translation>
    </message>
    <message id="po_all_received">
        <source>All items have been fully received</source>
        <translation>Tous les articles ont été entièrement reçus</translation>
    </message>
    <message id="po_already_received">
        <source>Already received</source>
        <translation>Déjà reçu</translation>
    </message>
    <message id="po_save_failed">
        <source>Failed: %1</source>
        <translation>Échec : %1</translation>
    </message>
    <message id="po_approve_failed">
        <source>Approve failed: </source>
        <translation>Échec de l'approbation : </translation>
    </message>
    <message id="po_approve_question">
        <source>Are you sure you want to approve this purchase order?</source>
        <translation>Voulez-vous vraiment approuver ce bon de commande ?</translation>
    </message>
    <message id="po_approve_title">
        <source>Approve Purchase Order</source>
        <translation>Approuver le bon de commande</translation>
    </message>
    <message id="po_cheque">
        <source>Cheque</source>
        <translation>Chèque</translation>
    </message>
    <message id="po_col_cost_ht">
        <source>COST HT</source>
        <translation>COÛT HT</translation>
    </message>
    <message id="po_col_ordered">
        <source>ORDERED</source>
        <translation>COMMANDÉ</translation>
    </message>
    <message id="po_col_product">
        <source>PRODUCT / SKU</source>
        <translation>PRODUIT / SKU</translation>
    </message>
    <message id="po_col_received">
        <source>RECEIVED</source>
        <translation>REÇU</translation>
    </message>
    <message id="po_col_total_ttc">
        <source>TOTAL TTC</source>
        <translation>TOTAL TTC</translation>
    </message>
    <message id="po_credit">
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message id="po_discount">
        <source>Discount</source>
        <translation>Remise</translation>
    </message>
    <message id="po_due">
        <source>DUE</source>
        <translation>RESTE DÛ</translation>
    </message>
    <message id="po_due_short">
        <source>Due</source>
        <translation>Reste dû</translation>
    </message>
    <message id="po_fully_received">
        <source>Fully Received</source>
        <translation>Entièrement reçu</translation>
    </message>
    <message id="po_name">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="po_no_payments">
        <source>No payments recorded</source>
        <translation>Aucun paiement enregistré</translation>
    </message>
    <message id="po_no_payments_hint">
        <source>Add payments as you pay the supplier</source>
        <translation>Ajoutez les paiements au fur et à mesure que vous payez le fournisseur</translation>
    </message>
    <message id="po_not_received">
        <source>Not Received</source>
        <translation>Non reçu</translation>
    </message>
    <message id="po_notes">
        <source>NOTES</source>
        <translation>NOTES</translation>
    </message>
    <message id="po_number_prefix">
        <source>PO #</source>
        <translation>BC n° </translation>
    </message>
    <message id="po_order_information">
        <source>Order Information</source>
        <translation>Informations de la commande</translation>
    </message>
    <message id="po_order_items">
        <source>ORDER ITEMS</source>
        <translation>ARTICLES DE LA COMMANDE</translation>
    </message>
    <message id="po_ordered">
        <source>Ordered</source>
        <translation>Commandé</translation>
    </message>
    <message id="po_paid">
        <source>Paid</source>
        <translation>Payé</translation>
    </message>
    <message id="po_partial">
        <source>Partial</source>
        <translation>Partiel</translation>
    </message>
    <message id="po_payment_failed">
        <source>Payment failed: </source>
        <translation>Échec du paiement : </translation>
    </message>
    <message id="po_payment_history">
        <source>Payment History</source>
        <translation>Historique des paiements</translation>
    </message>
    <message id="po_payment_status">
        <source>Payment Status</source>
        <translation>Statut du paiement</translation>
    </message>
    <message id="po_pending">
        <source>Pending</source>
        <translation>En attente</translation>
    </message>
    <message id="po_print_error">
        <source>Print error: </source>
        <translation>Erreur d'impression : </translation>
    </message>
    <message id="po_quantity_to_receive">
        <source>Quantity to receive</source>
        <translation>Quantité à recevoir</translation>
    </message>
    <message id="po_receive_failed">
        <source>Receive failed: </source>
        <translation>Échec de la réception : </translation>
    </message>
    <message id="po_receive_hint">
        <source>Enter received quantities for each item. Stock will be automatically updated.</source>
        <translation>Saisissez les quantités reçues pour chaque article. Le stock sera mis à jour automatiquement.</translation>
    </message>
    <message id="po_receive_items">
        <source>Receive Items</source>
        <translation>Réceptionner</translation>
    </message>
    <message id="po_received">
        <source>Received</source>
        <translation>Reçu</translation>
    </message>
    <message id="po_received_date">
        <source>Received Date</source>
        <translation>Date de réception</translation>
    </message>
    <message id="po_received_on">
        <source>Received on</source>
        <translation>Reçu le</translation>
    </message>
    <message id="po_ref">
        <source>Ref: </source>
        <translation>Réf : </translation>
    </message>
    <message id="po_reference_hint">
        <source>Cheque #, Transaction ID…</source>
        <translation>N° de chèque, ID de transaction…</translation>
    </message>
    <message id="po_reference_optional">
        <source>Reference (optional)</source>
        <translation>Référence (facultatif)</translation>
    </message>
    <message id="po_shipping">
        <source>Shipping</source>
        <translation>Livraison</translation>
    </message>
    <message id="po_shipping_cost">
        <source>Shipping Cost</source>
        <translation>Frais de livraison</translation>
    </message>
    <message id="po_sku">
        <source>SKU: </source>
        <translation>SKU : </translation>
    </message>
    <message id="po_status_label">
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message id="po_supplier">
        <source>Supplier</source>
        <translation>Fournisseur</translation>
    </message>
    <message id="po_tab_receive">
        <source>Receive</source>
        <translation>Réception</translation>
    </message>
    <message id="po_total">
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message id="po_total_ttc">
        <source>TOTAL TTC</source>
        <translation>TOTAL TTC</translation>
    </message>
    <message id="po_unknown_supplier">
        <source>Unknown Supplier</source>
        <translation>Fournisseur inconnu</translation>
    </message>
    <message id="printing_error_notice">
        <source>Printing error: %1</source>
        <translation>Erreur d'impression : %1</translation>
    </message>
    <message id="receipt_printed_notice">
        <source>Receipt printed successfully</source>
        <translation>Ticket imprimé avec succès</translation>
    </message>
    <message id="own_account_not_deleted">
        <source>You cannot delete the account you are signed in with</source>
        <translation>Vous ne pouvez pas supprimer le compte avec lequel vous êtes connecté</translation>
    </message>
    <message id="own_role_kept_note">
        <source>This is your own account: its role stays as it is</source>
        <translation>C'est votre propre compte : son rôle reste tel quel</translation>
    </message>
    <message id="own_role_not_lowered">
        <source>You cannot lower the role of the account you are signed in with</source>
        <translation>Vous ne pouvez pas abaisser le rôle du compte avec lequel vous êtes connecté</translation>
    </message>
    <message id="scale_read_closed">
        <source>The scale at %1 closed the connection in the middle of its reply</source>
        <translation>La balance %1 a fermé la connexion au milieu de sa réponse</translation>
    </message>
    <message id="scale_read_no_reply">
        <source>No reply from the scale at %1</source>
        <translation>Aucune réponse de la balance %1</translation>
    </message>
    <message id="scale_read_stopped">
        <source>The scale at %1 stopped in the middle of its reply</source>
        <translation>La balance %1 s'est arrêtée au milieu de sa réponse</translation>
    </message>
    <message id="scale_read_timed_out">
        <source>The scale at %1 did not finish its reply in time</source>
        <translation>La balance %1 n'a pas terminé sa réponse à temps</translation>
    </message>
    <message id="quote_customer_not_on_back_office">
        <source>%1 was added at the till and is not on the back office yet. They can be quoted once a sale to them has been sent.</source>
        <translation>%1, ajouté(e) à la caisse, n'est pas encore connu(e) du back-office : un devis sera possible après l'envoi d'une vente à son nom.</translation>
    </message>
    <message id="edit_refused_beyond_paid">
        <source>This edit pays back more than remains of the order.</source>
        <translation>Cette modification rembourse plus que ce qui reste de la commande.</translation>
    </message>
    <message id="edit_refused_held">
        <source>A held ticket cannot be edited.</source>
        <translation>Un ticket en attente ne peut pas être modifié.</translation>
    </message>
    <message id="edit_refused_refund">
        <source>A refund cannot be edited.</source>
        <translation>Un remboursement ne peut pas être modifié.</translation>
    </message>
    <message id="edit_refused_refunded">
        <source>This order has been refunded in full: there is nothing left to edit.</source>
        <translation>Cette commande a été entièrement remboursée : il ne reste rien à modifier.</translation>
    </message>
    <message id="history_badge_edited">
        <source>Edited</source>
        <translation>Modifiée</translation>
    </message>
    <message id="history_badge_held">
        <source>Held</source>
        <translation>En attente</translation>
    </message>
    <message id="history_badge_partly_refunded">
        <source>Partly refunded</source>
        <translation>Partiellement remboursée</translation>
    </message>
    <message id="history_badge_refund">
        <source>Refund</source>
        <translation>Remboursement</translation>
    </message>
    <message id="history_badge_refunded">
        <source>Refunded</source>
        <translation>Remboursée</translation>
    </message>
    <message id="order_check_failed">
        <source>Could not check the order's refunds: %1</source>
        <translation>Impossible de vérifier les remboursements de la commande : %1</translation>
    </message>
    <message id="order_refused_not_stored">
        <source>The order this refers to is not stored on this terminal.</source>
        <translation>La commande concernée n'est pas enregistrée sur ce terminal.</translation>
    </message>
    <message id="order_replaced_by_edit">
        <source>This order was replaced by its edit: refund or edit the edited order.</source>
        <translation>Cette commande a été remplacée par sa modification : remboursez ou modifiez la commande modifiée.</translation>
    </message>
    <message id="refund_refused_beyond_sold">
        <source>This refund gives back more than remains of the order.</source>
        <translation>Ce remboursement rend plus que ce qui reste de la commande.</translation>
    </message>
    <message id="refund_refused_held">
        <source>A held ticket cannot be refunded.</source>
        <translation>Un ticket en attente ne peut pas être remboursé.</translation>
    </message>
    <message id="refund_refused_refund">
        <source>A refund cannot be refunded.</source>
        <translation>Un remboursement ne peut pas être remboursé.</translation>
    </message>
    <message id="refund_refused_refunded">
        <source>This order has already been refunded.</source>
        <translation>Cette commande a déjà été remboursée.</translation>
    </message>
    <message id="hold_refused_settlement">
        <source>A refund or an edit cannot be held: pay it or clear the cart.</source>
        <translation>Un remboursement ou une modification ne peut pas être mis en attente : réglez-le ou videz le panier.</translation>
    </message>
    <message id="day_placeholder">
        <source>dd/mm/yyyy</source>
        <translation>jj/mm/aaaa</translation>
    </message>
    <message id="startup_checking_database">
        <source>Checking the local database…</source>
        <translation>Vérification de la base de données locale…</translation>
    </message>
    <message id="history_detail_balance">
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message id="history_detail_breakdown">
        <source>Payment Breakdown</source>
        <translation>Détail du paiement</translation>
    </message>
    <message id="history_detail_customer">
        <source>Customer</source>
        <translation>Client</translation>
    </message>
    <message id="history_detail_date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="history_detail_due">
        <source>Due</source>
        <translation>Reste dû</translation>
    </message>
    <message id="history_detail_items" numerus="yes">
        <source>Items  (%n)</source>
        <translation>
            <numerusform>Articles  (%n)</numerusform>
            <numerusform>Articles  (%n)</numerusform>
        </translation>
    </message>
    <message id="history_detail_paid">
        <source>Paid</source>
        <translation>Payé</translation>
    </message>
    <message id="history_detail_payment">
        <source>Payment</source>
        <translation>Paiement</translation>
    </message>
    <message id="history_detail_pending">
        <source>● Pending sync</source>
        <translation>● En attente de synchronisation</translation>
    </message>
    <message id="history_detail_synced">
        <source>● Synced</source>
        <translation>● Synchronisée</translation>
    </message>
    <message id="history_detail_tendered">
        <source>Tendered</source>
        <translation>Reçu</translation>
    </message>
    <message id="history_detail_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="history_items_count" numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n article</numerusform>
            <numerusform>%n articles</numerusform>
        </translation>
    </message>
    <message id="history_load_failed">
        <source>Failed to load orders: %1</source>
        <translation>Échec du chargement des commandes : %1</translation>
    </message>
    <message id="history_loading">
        <source>Loading orders…</source>
        <translation>Chargement des commandes…</translation>
    </message>
    <message id="history_more_lines" numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n autre</numerusform>
            <numerusform>+%n autres</numerusform>
        </translation>
    </message>
    <message id="history_order_gone">
        <source>This order is no longer stored.</source>
        <translation>Cette commande n'est plus enregistrée.</translation>
    </message>
    <message id="history_print_error">
        <source>Print error: %1</source>
        <translation>Erreur d'impression : %1</translation>
    </message>
    <message id="history_printing">
        <source>Printing…</source>
        <translation>Impression…</translation>
    </message>
    <message id="history_refund">
        <source>Refund</source>
        <translation>Rembourser</translation>
    </message>
    <message id="about_powered_by">
        <source>Powered by Kortiva Labs</source>
        <translation>Propulsé par Kortiva Labs</translation>
    </message>
    <message id="about_version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="amount_in_currency">
        <source>Amount (%1)</source>
        <translation>Montant (%1)</translation>
    </message>
    <message id="barcode_not_found">
        <source>Barcode %1 not found</source>
        <translation>Code-barres %1 introuvable</translation>
    </message>
    <message id="bluetooth_mac_hint">
        <source>e.g. 00:11:22:33:44:55</source>
        <translation>ex. 00:11:22:33:44:55</translation>
    </message>
    <message id="branch_placeholder">
        <source>Branch</source>
        <translation>Succursale</translation>
    </message>
    <message id="cash_transaction_failed">
        <source>Failed to add cash transaction: %1</source>
        <translation>Échec de l'ajout du mouvement de caisse : %1</translation>
    </message>
    <message id="cheque_number_hint">
        <source>Ex: 00123456</source>
        <translation>Ex : 00123456</translation>
    </message>
    <message id="com_port_hint">
        <source>e.g. COM3 or /dev/ttyUSB0</source>
        <translation>ex. COM3 ou /dev/ttyUSB0</translation>
    </message>
    <message id="confirm_remove_named">
        <source>Remove "%1"?</source>
        <translation>Supprimer « %1 » ?</translation>
    </message>
    <message id="connectivity_back_online">
        <source>Back online — syncing…</source>
        <translation>De nouveau en ligne — synchronisation…</translation>
    </message>
    <message id="connectivity_offline">
        <source>Working offline — data may be outdated</source>
        <translation>Mode hors ligne — les données peuvent être obsolètes</translation>
    </message>
    <message id="count_balanced">
        <source>Balanced ✓</source>
        <translation>Équilibré ✓</translation>
    </message>
    <message id="count_over_by">
        <source>Over by %1</source>
        <translation>Excédent de %1</translation>
    </message>
    <message id="count_short_by">
        <source>Short by %1</source>
        <translation>Manque de %1</translation>
    </message>
    <message id="date_entry_hint">
        <source>AAAA-MM-JJ</source>
        <translation>AAAA-MM-JJ</translation>
    </message>
    <message id="default_document_printer">
        <source>Document Printer</source>
        <translation>Imprimante de documents</translation>
    </message>
    <message id="default_receipt_printer">
        <source>Receipt Printer</source>
        <translation>Imprimante de tickets</translation>
    </message>
    <message id="default_scale_name">
        <source>Default Scale</source>
        <translation>Balance par défaut</translation>
    </message>
    <message id="delete_failed">
        <source>Failed to delete: %1</source>
        <translation>Échec de la suppression : %1</translation>
    </message>
    <message id="devices_none_found">
        <source>No devices found</source>
        <translation>Aucun appareil trouvé</translation>
    </message>
    <message id="download_failed_notice">
        <source>Download failed: %1</source>
        <translation>Échec du téléchargement : %1</translation>
    </message>
    <message id="download_pdf">
        <source>Download PDF</source>
        <translation>Télécharger le PDF</translation>
    </message>
    <message id="duration_hours_minutes">
        <source>%1h %2m</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message id="duration_minutes" numerus="yes">
        <source>%n min</source>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
    <message id="email_invalid">
        <source>Invalid email address</source>
        <translation>Adresse e-mail invalide</translation>
    </message>
    <message id="email_required">
        <source>Email is required</source>
        <translation>L'e-mail est obligatoire</translation>
    </message>
    <message id="error_with_text">
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message id="example_unit_currency">
        <source>currency</source>
        <translation>devise</translation>
    </message>
    <message id="example_value_price">
        <source>price</source>
        <translation>prix</translation>
    </message>
    <message id="example_value_weight">
        <source>weight</source>
        <translation>poids</translation>
    </message>
    <message id="format_58mm">
        <source>58 mm</source>
        <translation>58 mm</translation>
    </message>
    <message id="format_58mm_roll">
        <source>58mm thermal roll</source>
        <translation>Rouleau thermique 58 mm</translation>
    </message>
    <message id="format_58mm_thermal">
        <source>58 mm thermal</source>
        <translation>Thermique 58 mm</translation>
    </message>
    <message id="format_80mm">
        <source>80 mm</source>
        <translation>80 mm</translation>
    </message>
    <message id="format_80mm_roll">
        <source>80mm thermal roll</source>
        <translation>Rouleau thermique 80 mm</translation>
    </message>
    <message id="format_80mm_thermal">
        <source>80 mm thermal</source>
        <translation>Thermique 80 mm</translation>
    </message>
    <message id="format_a4">
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message id="format_a4_paper">
        <source>A4 paper</source>
        <translation>Papier A4</translation>
    </message>
    <message id="format_a4_sheet">
        <source>A4 — 210 × 297 mm</source>
        <translation>A4 — 210 × 297 mm</translation>
    </message>
    <message id="format_a5">
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message id="format_a5_paper">
        <source>A5 paper</source>
        <translation>Papier A5</translation>
    </message>
    <message id="format_a5_sheet">
        <source>A5 — 148 × 210 mm</source>
        <translation>A5 — 148 × 210 mm</translation>
    </message>
    <message id="general_settings_not_saved">
        <source>Settings not saved: %1</source>
        <translation>Paramètres non enregistrés : %1</translation>
    </message>
    <message id="identify_scale_tooltip">
        <source>Ask the scale its name and protocol</source>
        <translation>Demander à la balance son nom et son protocole</translation>
    </message>
    <message id="image_files_filter">
        <source>Images (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message id="live_tag">
        <source>LIVE</source>
        <translation>EN DIRECT</translation>
    </message>
    <message id="log_in_to_continue">
        <source>Please log in to continue</source>
        <translation>Veuillez vous connecter pour continuer</translation>
    </message>
    <message id="login_button">
        <source>Login</source>
        <translation>Connexion</translation>
    </message>
    <message id="min_price_note">
        <source>Min price: %1</source>
        <translation>Prix min. : %1</translation>
    </message>
    <message id="name_required">
        <source>Name is required</source>
        <translation>Le nom est obligatoire</translation>
    </message>
    <message id="name_with_count" numerus="yes">
        <source>%1 (%n)</source>
        <translation>
            <numerusform>%1 (%n)</numerusform>
            <numerusform>%1 (%n)</numerusform>
        </translation>
    </message>
    <message id="network_printer_named">
        <source>Network Printer @ %1</source>
        <translation>Imprimante réseau @ %1</translation>
    </message>
    <message id="network_scales_none_found">
        <source>No network scales found on this subnet</source>
        <translation>Aucune balance réseau trouvée sur ce sous-réseau</translation>
    </message>
    <message id="not_configured_badge">
        <source>Not configured</source>
        <translation>Non configuré</translation>
    </message>
    <message id="open_new_register">
        <source>Open New Register</source>
        <translation>Ouvrir une nouvelle caisse</translation>
    </message>
    <message id="open_register_to_sell">
        <source>Open the register to start selling.</source>
        <translation>Ouvrez la caisse pour commencer à vendre.</translation>
    </message>
    <message id="order_count_stat" numerus="yes">
        <source>%n Orders</source>
        <translation>
            <numerusform>%n commande</numerusform>
            <numerusform>%n commandes</numerusform>
        </translation>
    </message>
    <message id="password_min_length" numerus="yes">
        <source>Minimum %n characters</source>
        <translation>
            <numerusform>Minimum %n caractère</numerusform>
            <numerusform>Minimum %n caractères</numerusform>
        </translation>
    </message>
    <message id="password_required">
        <source>Password is required</source>
        <translation>Le mot de passe est obligatoire</translation>
    </message>
    <message id="pdf_build_error">
        <source>PDF build error:</source>
        <translation>Erreur de création du PDF :</translation>
    </message>
    <message id="pdf_saved_notice">
        <source>Saved: %1</source>
        <translation>Enregistré : %1</translation>
    </message>
    <message id="pin_enter_digits">
        <source>Enter your 4-digit PIN</source>
        <translation>Entrez votre code PIN à 4 chiffres</translation>
    </message>
    <message id="pin_incorrect">
        <source>Incorrect PIN. Try again.</source>
        <translation>Code PIN incorrect. Réessayez.</translation>
    </message>
    <message id="pin_invalid">
        <source>Invalid PIN</source>
        <translation>Code PIN invalide</translation>
    </message>
    <message id="pin_locked_message">
        <source>Too many wrong PINs. %1</source>
        <translation>Trop de codes PIN erronés. %1</translation>
    </message>
    <message id="pin_retry_wait" numerus="yes">
        <source>Try again in %n s.</source>
        <translation>
            <numerusform>Réessayez dans %n s.</numerusform>
            <numerusform>Réessayez dans %n s.</numerusform>
        </translation>
    </message>
    <message id="pin_role_staff">
        <source>Staff</source>
        <translation>Personnel</translation>
    </message>
    <message id="plu_chip_failed">
        <source>⚠ %1 ok / %2 failed</source>
        <translation>⚠ %1 ok / %2 en échec</translation>
    </message>
    <message id="plu_chip_pushed" numerus="yes">
        <source>✓ %n pushed</source>
        <translation>
            <numerusform>✓ %n envoyé</numerusform>
            <numerusform>✓ %n envoyés</numerusform>
        </translation>
    </message>
    <message id="plu_chip_unconfirmed" numerus="yes">
        <source>⚠ %n unconfirmed</source>
        <translation>
            <numerusform>⚠ %n non confirmé</numerusform>
            <numerusform>⚠ %n non confirmés</numerusform>
        </translation>
    </message>
    <message id="plu_entries_shown" numerus="yes">
        <source>%1 / %n entries shown</source>
        <translation>
            <numerusform>%1 / %n entrée affichée</numerusform>
            <numerusform>%1 / %n entrées affichées</numerusform>
        </translation>
    </message>
    <message id="plu_entry_tooltip">
        <source>PLU %1: %2 @ %3</source>
        <translation>PLU %1 : %2 @ %3</translation>
    </message>
    <message id="plu_import_failed">
        <source>Import failed: %1</source>
        <translation>Échec de l'import : %1</translation>
    </message>
    <message id="plu_import_title">
        <source>PLU Import — %1</source>
        <translation>Import PLU — %1</translation>
    </message>
    <message id="plu_none_matching">
        <source>No matching records</source>
        <translation>Aucun enregistrement correspondant</translation>
    </message>
    <message id="plu_none_on_scale">
        <source>No PLU records found on scale</source>
        <translation>Aucun enregistrement PLU trouvé sur la balance</translation>
    </message>
    <message id="plu_notice_failed">
        <source>⚠ %1 synced%2, %3 failed — check scale connection</source>
        <translation>⚠ %1 synchronisés%2, %3 en échec — vérifiez la connexion de la balance</translation>
    </message>
    <message id="plu_notice_more_unconfirmed" numerus="yes">
        <source> (%n more sent without confirmation)</source>
        <translation>
            <numerusform> (%n autre envoyé sans confirmation)</numerusform>
            <numerusform> (%n autres envoyés sans confirmation)</numerusform>
        </translation>
    </message>
    <message id="plu_notice_synced" numerus="yes">
        <source>✓ Synced %n PLUs to "%1" in %2ms</source>
        <translation>
            <numerusform>✓ %n PLU synchronisé vers « %1 » en %2 ms</numerusform>
            <numerusform>✓ %n PLU synchronisés vers « %1 » en %2 ms</numerusform>
        </translation>
    </message>
    <message id="plu_notice_unconfirmed" numerus="yes">
        <source>⚠ %n PLUs sent to "%1", none confirmed — check the scale</source>
        <translation>
            <numerusform>⚠ %n PLU envoyé à « %1 », aucun confirmé — vérifiez la balance</numerusform>
            <numerusform>⚠ %n PLU envoyés à « %1 », aucun confirmé — vérifiez la balance</numerusform>
        </translation>
    </message>
    <message id="plu_number_heading">
        <source>PLU #</source>
        <translation>N° PLU</translation>
    </message>
    <message id="plu_records_read" numerus="yes">
        <source>%n records read from scale  %1:%2</source>
        <translation>
            <numerusform>%n enregistrement lu depuis la balance  %1:%2</numerusform>
            <numerusform>%n enregistrements lus depuis la balance  %1:%2</numerusform>
        </translation>
    </message>
    <message id="plu_sync_explained">
        <source>Pushes all weighed products (with PLU number, name and price) to each configured network scale. Only TCP scales support PLU sync.</source>
        <translation>Envoie tous les produits pesés (avec numéro PLU, nom et prix) à chaque balance réseau configurée. Seules les balances TCP prennent en charge la synchronisation PLU.</translation>
    </message>
    <message id="plu_sync_failed">
        <source>PLU sync failed: %1</source>
        <translation>Échec de la synchronisation PLU : %1</translation>
    </message>
    <message id="plu_unconfirmed_suffix" numerus="yes">
        <source>, %n unconfirmed</source>
        <translation>
            <numerusform>, %n non confirmé</numerusform>
            <numerusform>, %n non confirmés</numerusform>
        </translation>
    </message>
    <message id="press_scan_devices">
        <source>Press scan to discover devices</source>
        <translation>Lancez une analyse pour découvrir les appareils</translation>
    </message>
    <message id="press_scan_scales">
        <source>Press Scan LAN to detect network scales</source>
        <translation>Appuyez sur « Analyser le réseau local » pour détecter les balances réseau</translation>
    </message>
    <message id="preview_barcode_placeholder">
        <source>QR / Barcode</source>
        <translation>QR / Code-barres</translation>
    </message>
    <message id="preview_date_label">
        <source>Date:</source>
        <translation>Date :</translation>
    </message>
    <message id="preview_format_58mm">
        <source>58 mm Thermal</source>
        <translation>Thermique 58 mm</translation>
    </message>
    <message id="preview_format_80mm">
        <source>80 mm Thermal</source>
        <translation>Thermique 80 mm</translation>
    </message>
    <message id="preview_format_a4">
        <source>A4 Paper</source>
        <translation>Papier A4</translation>
    </message>
    <message id="preview_format_a5">
        <source>A5 Paper</source>
        <translation>Papier A5</translation>
    </message>
    <message id="preview_order_label">
        <source>Order:</source>
        <translation>Commande :</translation>
    </message>
    <message id="price_above_zero">
        <source>Price must be greater than 0</source>
        <translation>Le prix doit être supérieur à 0</translation>
    </message>
    <message id="price_below_minimum">
        <source>Price cannot be lower than min price (%1)</source>
        <translation>Le prix ne peut pas être inférieur au prix minimum (%1)</translation>
    </message>
    <message id="print_error_notice">
        <source>Print error: %1</source>
        <translation>Erreur d'impression : %1</translation>
    </message>
    <message id="print_failed_notice">
        <source>Print failed: %1</source>
        <translation>Échec de l'impression : %1</translation>
    </message>
    <message id="print_format_label">
        <source>Format:</source>
        <translation>Format :</translation>
    </message>
    <message id="print_preview_hint">
        <source>Choose how to print or download</source>
        <translation>Choisissez comment imprimer ou télécharger</translation>
    </message>
    <message id="print_preview_title">
        <source>Print Preview — %1</source>
        <translation>Aperçu avant impression — %1</translation>
    </message>
    <message id="print_server_path_hint">
        <source>e.g. \\SERVER\PrinterName or //server/printer</source>
        <translation>ex. \\SERVEUR\NomImprimante ou //serveur/imprimante</translation>
    </message>
    <message id="print_thermal">
        <source>Thermal</source>
        <translation>Thermique</translation>
    </message>
    <message id="printed_notice">
        <source>Printed successfully</source>
        <translation>Impression réussie</translation>
    </message>
    <message id="printed_thermal_notice">
        <source>Printed to thermal printer</source>
        <translation>Imprimé sur l'imprimante thermique</translation>
    </message>
    <message id="printer_count" numerus="yes">
        <source>%n printer(s)</source>
        <translation>
            <numerusform>%n imprimante</numerusform>
            <numerusform>%n imprimantes</numerusform>
        </translation>
    </message>
    <message id="printer_ip_hint">
        <source>e.g. 192.168.1.100</source>
        <translation>ex. 192.168.1.100</translation>
    </message>
    <message id="printer_mode_bluetooth">
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message id="printer_mode_installed">
        <source>Installed Printer</source>
        <translation>Imprimante installée</translation>
    </message>
    <message id="printer_mode_network_direct">
        <source>Network Direct (TCP/IP)</source>
        <translation>Réseau direct (TCP/IP)</translation>
    </message>
    <message id="printer_mode_print_server">
        <source>Print Server</source>
        <translation>Serveur d'impression</translation>
    </message>
    <message id="printer_profile_deleted">
        <source>Profile deleted</source>
        <translation>Profil supprimé</translation>
    </message>
    <message id="printer_profile_not_deleted">
        <source>Profile not deleted: %1</source>
        <translation>Profil non supprimé : %1</translation>
    </message>
    <message id="printer_profile_not_saved">
        <source>Profile not saved: %1</source>
        <translation>Profil non enregistré : %1</translation>
    </message>
    <message id="printer_profile_saved">
        <source>Profile "%1" saved</source>
        <translation>Profil « %1 » enregistré</translation>
    </message>
    <message id="printer_profiles_empty">
        <source>No profiles yet — tap Add Profile</source>
        <translation>Aucun profil pour l'instant — appuyez sur « Ajouter un profil »</translation>
    </message>
    <message id="printer_profiles_unreadable">
        <source>The printer profiles could not be read (%1). Changes are off, so they are not overwritten.</source>
        <translation>Les profils d'imprimante n'ont pas pu être lus (%1). Les modifications sont désactivées pour ne pas les écraser.</translation>
    </message>
    <message id="printers_banner">
        <source>Create named printer profiles for each printing role: Cashier Bill, Kitchen, Administration, Waiter, Stock… Each profile can target an installed OS printer, a network printer, a print server, or Bluetooth.</source>
        <translation>Créez des profils d'imprimante nommés pour chaque rôle d'impression : ticket de caisse, cuisine, administration, serveur, stock… Chaque profil peut viser une imprimante installée sur le système, une imprimante réseau, un serveur d'impression ou le Bluetooth.</translation>
    </message>
    <message id="purchase_order_title">
        <source>PO #%1</source>
        <translation>BC N° %1</translation>
    </message>
    <message id="quantity_above_zero">
        <source>Quantity must be greater than 0</source>
        <translation>La quantité doit être supérieure à 0</translation>
    </message>
    <message id="quote_created_notice">
        <source>Quote %1 created successfully!</source>
        <translation>Devis %1 créé avec succès !</translation>
    </message>
    <message id="quote_not_created">
        <source>Failed to create quote: %1</source>
        <translation>Échec de la création du devis : %1</translation>
    </message>
    <message id="quote_title">
        <source>Quote %1</source>
        <translation>Devis %1</translation>
    </message>
    <message id="read_weight_now">
        <source>Read weight now</source>
        <translation>Lire le poids maintenant</translation>
    </message>
    <message id="receipt_settings_not_saved">
        <source>Receipt settings not saved: %1</source>
        <translation>Paramètres du ticket non enregistrés : %1</translation>
    </message>
    <message id="receipt_settings_saved">
        <source>Receipt settings saved</source>
        <translation>Paramètres du ticket enregistrés</translation>
    </message>
    <message id="receipt_settings_unreadable">
        <source>The stored receipt settings could not be read (%1). Saving is off, so they are not overwritten.</source>
        <translation>Les paramètres du ticket enregistrés n'ont pas pu être lus (%1). L'enregistrement est désactivé pour ne pas les écraser.</translation>
    </message>
    <message id="register_closed_title">
        <source>Register Closed</source>
        <translation>Caisse fermée</translation>
    </message>
    <message id="register_is_closed">
        <source>Register is Closed</source>
        <translation>La caisse est fermée</translation>
    </message>
    <message id="register_session_missing">
        <source>No active register session.</source>
        <translation>Aucune session de caisse active.</translation>
    </message>
    <message id="reports_cashiers_printed">
        <source>Cashier report printed</source>
        <translation>Rapport des caissiers imprimé</translation>
    </message>
    <message id="reports_customers_printed">
        <source>Customer report printed</source>
        <translation>Rapport clients imprimé</translation>
    </message>
    <message id="reports_orders_average" numerus="yes">
        <source>%n orders  •  avg %1</source>
        <translation>
            <numerusform>%n commande  •  moy. %1</numerusform>
            <numerusform>%n commandes  •  moy. %1</numerusform>
        </translation>
    </message>
    <message id="reports_orders_subtotal" numerus="yes">
        <source>%n orders  •  subtotal %1</source>
        <translation>
            <numerusform>%n commande  •  sous-total %1</numerusform>
            <numerusform>%n commandes  •  sous-total %1</numerusform>
        </translation>
    </message>
    <message id="reports_shift_open_chip">
        <source>● Shift open %1</source>
        <translation>● Session ouverte %1</translation>
    </message>
    <message id="reports_since">
        <source>Since %1</source>
        <translation>Depuis %1</translation>
    </message>
    <message id="reports_summary_printed">
        <source>Summary printed</source>
        <translation>Résumé imprimé</translation>
    </message>
    <message id="scale_barcode_example">
        <source>Example: %1%2%3  →  PLU: %4  |  %5: %6 %7</source>
        <translation>Exemple : %1%2%3  →  PLU : %4  |  %5 : %6 %7</translation>
    </message>
    <message id="scale_connection_embedded">
        <source>Embedded Barcode</source>
        <translation>Code-barres intégré</translation>
    </message>
    <message id="scale_connection_network">
        <source>Network TCP %1:%2</source>
        <translation>Réseau TCP %1:%2</translation>
    </message>
    <message id="scale_connection_serial">
        <source>Serial %1@%2</source>
        <translation>Série %1@%2</translation>
    </message>
    <message id="scale_ip_hint">
        <source>e.g. 192.168.1.150</source>
        <translation>ex. 192.168.1.150</translation>
    </message>
    <message id="scale_prefix_tint">
        <source>Prefix: %1</source>
        <translation>Préfixe : %1</translation>
    </message>
    <message id="scale_profile_deleted">
        <source>Scale profile deleted</source>
        <translation>Profil de balance supprimé</translation>
    </message>
    <message id="scale_profile_not_deleted">
        <source>Scale profile not deleted: %1</source>
        <translation>Profil de balance non supprimé : %1</translation>
    </message>
    <message id="scale_profile_not_saved">
        <source>Scale not saved: %1</source>
        <translation>Balance non enregistrée : %1</translation>
    </message>
    <message id="scale_profile_saved">
        <source>Scale "%1" saved</source>
        <translation>Balance « %1 » enregistrée</translation>
    </message>
    <message id="scale_profiles_empty">
        <source>No scale profiles — tap Add Scale</source>
        <translation>Aucun profil de balance — appuyez sur « Ajouter une balance »</translation>
    </message>
    <message id="scale_profiles_unreadable">
        <source>The scale profiles could not be read (%1). Changes are off, so they are not overwritten.</source>
        <translation>Les profils de balance n'ont pas pu être lus (%1). Les modifications sont désactivées pour ne pas les écraser.</translation>
    </message>
    <message id="scale_read_failed">
        <source>Scale read failed: %1</source>
        <translation>Échec de la lecture de la balance : %1</translation>
    </message>
    <message id="scale_scan_ports">
        <source>Probes ports 8000, 4001, 23 — typical CAS / Mettler / A&amp;D</source>
        <translation>Sonde les ports 8000, 4001, 23 — ceux des balances CAS / Mettler / A&amp;D</translation>
    </message>
    <message id="scale_weight_notice">
        <source>Scale "%1": %2</source>
        <translation>Balance « %1 » : %2</translation>
    </message>
    <message id="scales_banner">
        <source>Create one scale profile per physical scale. Multiple LAN scales can coexist — each profile is matched by its barcode prefix. EAN-13 barcodes can embed either Weight (used as qty) or Price.</source>
        <translation>Créez un profil par balance physique. Plusieurs balances réseau peuvent coexister — chaque profil est reconnu à son préfixe de code-barres. Les codes-barres EAN-13 peuvent contenir soit le poids (utilisé comme quantité), soit le prix.</translation>
    </message>
    <message id="scan_added">
        <source>Added %1</source>
        <translation>Ajouté : %1</translation>
    </message>
    <message id="scan_price_suffix">
        <source> · %1 (price barcode)</source>
        <translation> · %1 (code-barres prix)</translation>
    </message>
    <message id="scan_weight_suffix">
        <source> · %1 kg</source>
        <translation> · %1 kg</translation>
    </message>
    <message id="scanning_subnet">
        <source>Scanning subnet…</source>
        <translation>Analyse du sous-réseau…</translation>
    </message>
    <message id="select_customer_first">
        <source>Please select a customer first</source>
        <translation>Veuillez d'abord sélectionner un client</translation>
    </message>
    <message id="select_option">
        <source>Select Option</source>
        <translation>Choisir une option</translation>
    </message>
    <message id="shift_check_failed">
        <source>Failed to check shift: %1</source>
        <translation>Échec de la vérification de la session : %1</translation>
    </message>
    <message id="shift_close_failed">
        <source>Failed to close shift: %1</source>
        <translation>Échec de la clôture de la session : %1</translation>
    </message>
    <message id="shift_closed_message">
        <source>Shift has been successfully closed.</source>
        <translation>La session a été clôturée avec succès.</translation>
    </message>
    <message id="shift_not_loaded">
        <source>Could not load shift: %1</source>
        <translation>Impossible de charger la session : %1</translation>
    </message>
    <message id="shift_open_failed">
        <source>Failed to open shift: %1</source>
        <translation>Échec de l'ouverture de la session : %1</translation>
    </message>
    <message id="shift_report_title">
        <source>Shift Report — %1</source>
        <translation>Rapport de session — %1</translation>
    </message>
    <message id="sku_value">
        <source>SKU: %1</source>
        <translation>SKU : %1</translation>
    </message>
    <message id="staff_role_branch_admin">
        <source>Branch Admin</source>
        <translation>Administrateur de succursale</translation>
    </message>
    <message id="staff_role_branch_admin_description">
        <source>Full branch access excluding ownership</source>
        <translation>Accès complet à la succursale, hors propriété</translation>
    </message>
    <message id="staff_role_branch_manager">
        <source>Branch Manager</source>
        <translation>Responsable de succursale</translation>
    </message>
    <message id="staff_role_branch_manager_description">
        <source>Manages staff, inventory and daily ops</source>
        <translation>Gère le personnel, le stock et les opérations quotidiennes</translation>
    </message>
    <message id="staff_role_branch_owner">
        <source>Branch Owner</source>
        <translation>Propriétaire de succursale</translation>
    </message>
    <message id="staff_role_branch_owner_description">
        <source>Owner-level — managed via web panel only</source>
        <translation>Niveau propriétaire — géré uniquement depuis le panneau web</translation>
    </message>
    <message id="staff_role_cashier_description">
        <source>Processes sales at the register</source>
        <translation>Encaisse les ventes à la caisse</translation>
    </message>
    <message id="staff_role_waiter_description">
        <source>Takes orders and serves customers</source>
        <translation>Prend les commandes et sert les clients</translation>
    </message>
    <message id="startup_failed">
        <source>Kortiva POS could not start.</source>
        <translation>Kortiva POS n'a pas pu démarrer.</translation>
    </message>
    <message id="tcp_scales_empty">
        <source>No configured TCP scales — add a Network TCP scale profile above</source>
        <translation>Aucune balance TCP configurée — ajoutez ci-dessus un profil de balance réseau TCP</translation>
    </message>
    <message id="tenant_placeholder">
        <source>Tenant</source>
        <translation>Entreprise</translation>
    </message>
    <message id="test_print_failed">
        <source>Test print failed: %1</source>
        <translation>Échec de l'impression de test : %1</translation>
    </message>
    <message id="test_print_label">
        <source>Test print</source>
        <translation>Impression de test</translation>
    </message>
    <message id="test_print_sent">
        <source>Test sent to "%1"</source>
        <translation>Test envoyé à « %1 »</translation>
    </message>
    <message id="test_receipt_printed">
        <source>Test receipt printed</source>
        <translation>Ticket de test imprimé</translation>
    </message>
    <message id="thermal_print_failed_notice">
        <source>Thermal print failed: %1</source>
        <translation>Échec de l'impression thermique : %1</translation>
    </message>
    <message id="thermal_print_missing">
        <source>This document has no thermal print</source>
        <translation>Ce document n'a pas d'impression thermique</translation>
    </message>
    <message id="transaction_count_stat" numerus="yes">
        <source>%n Transactions</source>
        <translation>
            <numerusform>%n transaction</numerusform>
            <numerusform>%n transactions</numerusform>
        </translation>
    </message>
    <message id="unit_code_hint">
        <source>e.g. kg, pcs, l</source>
        <translation>ex. kg, pcs, l</translation>
    </message>
    <message id="unit_name_required">
        <source>At least one name required</source>
        <translation>Au moins un nom est requis</translation>
    </message>
    <message id="unknown_label">
        <source>Unknown</source>
        <translation>Inconnue</translation>
    </message>
    <message id="unnamed_profile">
        <source>Unnamed</source>
        <translation>Sans nom</translation>
    </message>
    <message id="upload_logo_tooltip">
        <source>Upload</source>
        <translation>Téléverser</translation>
    </message>
    <message id="user_number">
        <source>User #%1</source>
        <translation>Utilisateur n° %1</translation>
    </message>
    <message id="variant_number">
        <source>Variant %1</source>
        <translation>Variante %1</translation>
    </message>
    <message id="virement_ref_hint">
        <source>Ex: VIR-2026-0001</source>
        <translation>Ex : VIR-2026-0001</translation>
    </message>
    <message id="scheduled_sync_failed">
        <source>Sync: %1</source>
        <translation>Synchronisation : %1</translation>
    </message>
    <message id="retail_badge">
        <source>RET</source>
        <translation>DÉT</translation>
    </message>
    <message id="weight_display_unit">
        <source>KG</source>
        <translation>KG</translation>
    </message>
    <message id="wholesale_badge">
        <source>WS</source>
        <translation>GROS</translation>
    </message>
    <message id="offline_change_refused">
        <source>A change saved offline was refused by the back office: %1</source>
        <translation>Une modification enregistrée hors ligne a été refusée par le back-office : %1</translation>
    </message>
    <message id="queued_payment_beyond_due">
        <source>This payment is more than the %1 still due once the payments waiting to be sent are counted.</source>
        <translation>Ce paiement dépasse les %1 encore dus, une fois comptés les paiements en attente d'envoi.</translation>
    </message>
    <message id="po_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this order. Save again: it will not be made twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré cette commande. Enregistrez à nouveau : elle ne sera pas créée deux fois.</translation>
    </message>
    <message id="queued_change_gone">
        <source>This change is no longer waiting: refresh the list.</source>
        <translation>Cette modification n'est plus en attente : actualisez la liste.</translation>
    </message>
    <message id="queued_discard">
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message id="queued_discard_question">
        <source>Discard this change? It will not be sent to the back office.</source>
        <translation>Abandonner cette modification ? Elle ne sera pas envoyée au back-office.</translation>
    </message>
    <message id="queued_not_numbered">
        <source>Not numbered yet</source>
        <translation>Pas encore numéroté</translation>
    </message>
    <message id="queued_refused_action">
        <source>See why the back office refused it</source>
        <translation>Voir pourquoi le back-office l'a refusé</translation>
    </message>
    <message id="queued_refused_badge">
        <source>REFUSED</source>
        <translation>REFUSÉ</translation>
    </message>
    <message id="queued_refused_close">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="queued_refused_hint">
        <source>Correct the record and save it to send the correction, send it again as it is, or discard it.</source>
        <translation>Corrigez la fiche et enregistrez-la pour envoyer la correction, renvoyez-la telle quelle, ou abandonnez-la.</translation>
    </message>
    <message id="queued_refused_intro">
        <source>This change was saved offline. When it was sent, the back office refused it:</source>
        <translation>Cette modification a été enregistrée hors ligne. À son envoi, le back-office l'a refusée :</translation>
    </message>
    <message id="queued_refused_tip">
        <source>Refused by the back office: %1</source>
        <translation>Refusé par le back-office : %1</translation>
    </message>
    <message id="queued_refused_title">
        <source>Refused by the back office</source>
        <translation>Refusé par le back-office</translation>
    </message>
    <message id="queued_send_again">
        <source>Send again</source>
        <translation>Renvoyer</translation>
    </message>
    <message id="queued_waiting_badge">
        <source>WAITING</source>
        <translation>EN ATTENTE</translation>
    </message>
    <message id="queued_waiting_tip">
        <source>Saved offline — waiting to be sent to the back office</source>
        <translation>Enregistré hors ligne — en attente d'envoi au back-office</translation>
    </message>
    <message id="quote_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this quote. Save again: it will not be made twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré ce devis. Enregistrez à nouveau : il ne sera pas créé deux fois.</translation>
    </message>
    <message id="sync_changes_refused" numerus="yes">
        <source>%n change(s) refused by the back office</source>
        <translation>
            <numerusform>%n modification refusée par le back-office</numerusform>
            <numerusform>%n modifications refusées par le back-office</numerusform>
        </translation>
    </message>
    <message id="sync_changes_waiting" numerus="yes">
        <source>%n change(s) waiting to be sent</source>
        <translation>
            <numerusform>%n modification en attente d'envoi</numerusform>
            <numerusform>%n modifications en attente d'envoi</numerusform>
        </translation>
    </message>
    <message id="offline_changes_sent" numerus="yes">
        <source>%n change(s) saved offline sent to the back office</source>
        <translation>
            <numerusform>%n modification enregistrée hors ligne envoyée au back-office</numerusform>
            <numerusform>%n modifications enregistrées hors ligne envoyées au back-office</numerusform>
        </translation>
    </message>
    <message id="bundle_components_elsewhere">
        <source>Bundle components are chosen in the back office, not at the terminal</source>
        <translation>Les composants d'un lot se choisissent dans le back-office, pas sur le terminal</translation>
    </message>
    <message id="bundle_components_title">
        <source>Bundle Components</source>
        <translation>Composants du lot</translation>
    </message>
    <message id="category_parent_id">
        <source>Parent ID</source>
        <translation>ID du parent</translation>
    </message>
    <message id="product_category_label">
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message id="description_arabic_label">
        <source>Description (Arabic)</source>
        <translation>Description (arabe)</translation>
    </message>
    <message id="description_english_label">
        <source>Description (English)</source>
        <translation>Description (anglais)</translation>
    </message>
    <message id="description_french_label">
        <source>Description (French)</source>
        <translation>Description (français)</translation>
    </message>
    <message id="parent_category_label">
        <source>Parent</source>
        <translation>Parent</translation>
    </message>
    <message id="network_error">
        <source>Network error</source>
        <translation>Erreur réseau</translation>
    </message>
    <message id="parent_none_top_level">
        <source>— None (Top Level) —</source>
        <translation>— Aucune (premier niveau) —</translation>
    </message>
    <message id="product_status_tax">
        <source>%1  ·  TVA %2%</source>
        <translation>%1  ·  TVA %2%</translation>
    </message>
    <message id="product_type_bundle">
        <source>📦 Box / Bundle</source>
        <translation>📦 Coffret / Lot</translation>
    </message>
    <message id="product_type_service">
        <source>🔧 Service (No Stock)</source>
        <translation>🔧 Service (sans stock)</translation>
    </message>
    <message id="product_type_standard">
        <source>📦 Standard Product</source>
        <translation>📦 Produit standard</translation>
    </message>
    <message id="product_type_variable">
        <source>🎨 Variable Product</source>
        <translation>🎨 Produit à variantes</translation>
    </message>
    <message id="server_error">
        <source>Server error</source>
        <translation>Erreur du serveur</translation>
    </message>
    <message id="badge_accepted">
        <source>Accepted</source>
        <translation>Accepté</translation>
    </message>
    <message id="badge_active">
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message id="badge_closed">
        <source>Closed</source>
        <translation>Fermé</translation>
    </message>
    <message id="badge_completed">
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message id="badge_converted">
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message id="badge_expired">
        <source>Expired</source>
        <translation>Expiré</translation>
    </message>
    <message id="badge_inactive">
        <source>Inactive</source>
        <translation>Inactif</translation>
    </message>
    <message id="badge_open">
        <source>Open</source>
        <translation>Ouvert</translation>
    </message>
    <message id="badge_overdue">
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message id="badge_paid">
        <source>Paid</source>
        <translation>Payé</translation>
    </message>
    <message id="badge_refunded">
        <source>Refunded</source>
        <translation>Remboursé</translation>
    </message>
    <message id="badge_rejected">
        <source>Rejected</source>
        <translation>Refusé</translation>
    </message>
    <message id="badge_sent">
        <source>Sent</source>
        <translation>Envoyé</translation>
    </message>
    <message id="badge_synced">
        <source>Synced</source>
        <translation>Synchronisé</translation>
    </message>
    <message id="badge_unpaid">
        <source>Unpaid</source>
        <translation>Impayé</translation>
    </message>
    <message id="stock_adjustment_failed">
        <source>Stock adjustment failed: %1</source>
        <translation>Échec de l'ajustement du stock : %1</translation>
    </message>
    <message id="stock_tracking_disabled">
        <source>Stock tracking is disabled</source>
        <translation>Le suivi du stock est désactivé</translation>
    </message>
    <message id="stock_tracking_disabled_hint">
        <source>Turn on "%1" in the %2 tab to manage this product's stock</source>
        <translation>Activez « %1 » dans l'onglet %2 pour gérer le stock de ce produit</translation>
    </message>
    <message id="sync_failed">
        <source>Sync failed</source>
        <translation>Échec de la synchronisation</translation>
    </message>
    <message id="unit_centimeter">
        <source>Centimeter</source>
        <translation>Centimètre</translation>
    </message>
    <message id="unit_gram">
        <source>Gram</source>
        <translation>Gramme</translation>
    </message>
    <message id="unit_kilogram">
        <source>Kilogram</source>
        <translation>Kilogramme</translation>
    </message>
    <message id="unit_liter">
        <source>Liter</source>
        <translation>Litre</translation>
    </message>
    <message id="unit_meter">
        <source>Meter</source>
        <translation>Mètre</translation>
    </message>
    <message id="unit_milliliter">
        <source>Milliliter</source>
        <translation>Millilitre</translation>
    </message>
    <message id="unit_name_with_code">
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message id="unit_pieces">
        <source>Pieces</source>
        <translation>Pièces</translation>
    </message>
    <message id="unknown_error">
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message id="unreachable_server">
        <source>Unable to reach server. Working offline.</source>
        <translation>Serveur injoignable. Travail hors ligne.</translation>
    </message>
    <message id="terminal_disk_full">
        <source>This terminal could not save it: its disk is full. Free some space and try again.</source>
        <translation>Ce terminal n'a pas pu l'enregistrer : son disque est plein. Libérez de la place et réessayez.</translation>
    </message>
    <message id="terminal_not_saved">
        <source>This terminal could not save it: its disk refused the write.</source>
        <translation>Ce terminal n'a pas pu l'enregistrer : son disque a refusé l'écriture.</translation>
    </message>
    <message id="variant_creation_elsewhere">
        <source>Variants are created in the back office, not at the terminal</source>
        <translation>Les variantes se créent dans le back-office, pas sur le terminal</translation>
    </message>
    <message id="variant_stock">
        <source>Stock: %1</source>
        <translation>Stock : %1</translation>
    </message>
    <message id="printed_orders_during_shift" numerus="yes">
        <source>ORDERS DURING SHIFT (%n)</source>
        <translation>
            <numerusform>COMMANDE PENDANT LA SESSION (%n)</numerusform>
            <numerusform>COMMANDES PENDANT LA SESSION (%n)</numerusform>
        </translation>
    </message>
    <message id="customer_not_synced">
        <source>%1 (not synced)</source>
        <translation>%1 (non synchronisé)</translation>
    </message>
    <message id="discount_fixed">
        <source>Fixed</source>
        <translation>Montant fixe</translation>
    </message>
    <message id="discount_percent">
        <source>Percent</source>
        <translation>Pourcentage</translation>
    </message>
    <message id="paper_a4_standard">
        <source>A4 Standard</source>
        <translation>A4 standard</translation>
    </message>
    <message id="paper_thermal_58">
        <source>Thermal 58mm</source>
        <translation>Thermique 58 mm</translation>
    </message>
    <message id="paper_thermal_80">
        <source>Thermal 80mm</source>
        <translation>Thermique 80 mm</translation>
    </message>
    <message id="po_add_payment_failed">
        <source>Failed to add payment: %1</source>
        <translation>Échec de l'ajout du paiement : %1</translation>
    </message>
    <message id="po_approve_failed_notice">
        <source>Failed to approve: %1</source>
        <translation>Échec de l'approbation : %1</translation>
    </message>
    <message id="po_cancel_failed">
        <source>Failed to cancel: %1</source>
        <translation>Échec de l'annulation : %1</translation>
    </message>
    <message id="po_cancelled">
        <source>Purchase order cancelled</source>
        <translation>Bon de commande annulé</translation>
    </message>
    <message id="po_create_failed">
        <source>Failed to create: %1</source>
        <translation>Échec de la création : %1</translation>
    </message>
    <message id="po_delete_failed">
        <source>Failed to delete: %1</source>
        <translation>Échec de la suppression : %1</translation>
    </message>
    <message id="po_deleted">
        <source>Purchase order deleted</source>
        <translation>Bon de commande supprimé</translation>
    </message>
    <message id="po_items_received">
        <source>Items received</source>
        <translation>Articles reçus</translation>
    </message>
    <message id="po_not_found">
        <source>Purchase order not found</source>
        <translation>Bon de commande introuvable</translation>
    </message>
    <message id="po_total_ht">
        <source>TOTAL HT</source>
        <translation>TOTAL HT</translation>
    </message>
    <message id="po_update_failed">
        <source>Failed to update: %1</source>
        <translation>Échec de la mise à jour : %1</translation>
    </message>
    <message id="po_update_order_subtitle">
        <source>Update order #%1</source>
        <translation>Mettre à jour la commande n° %1</translation>
    </message>
    <message id="print_settings_saved">
        <source>Print settings saved ✓</source>
        <translation>Paramètres d'impression enregistrés ✓</translation>
    </message>
    <message id="quote_add_item_title">
        <source>Add Quote Item</source>
        <translation>Ajouter un article au devis</translation>
    </message>
    <message id="quote_add_one_item">
        <source>Please add at least one item</source>
        <translation>Ajoutez au moins un article</translation>
    </message>
    <message id="quote_col_item">
        <source>Item</source>
        <translation>Article</translation>
    </message>
    <message id="quote_col_qty">
        <source>Qty</source>
        <translation>Qté</translation>
    </message>
    <message id="quote_col_tax">
        <source>Tax %</source>
        <translation>Taxe %</translation>
    </message>
    <message id="quote_col_unit_price">
        <source>UNIT PRICE</source>
        <translation>PRIX UNITAIRE</translation>
    </message>
    <message id="quote_confirm_save">
        <source>Confirm &amp; Save Quote</source>
        <translation>Confirmer et enregistrer le devis</translation>
    </message>
    <message id="quote_copied_clipboard">
        <source>Quote content copied to clipboard (A4 format)</source>
        <translation>Contenu du devis copié dans le presse-papiers (format A4)</translation>
    </message>
    <message id="quote_create">
        <source>Create Quote</source>
        <translation>Créer le devis</translation>
    </message>
    <message id="quote_create_subtitle">
        <source>Create a quote for your customer</source>
        <translation>Créez un devis pour votre client</translation>
    </message>
    <message id="quote_created_check">
        <source>Quote created ✓</source>
        <translation>Devis créé ✓</translation>
    </message>
    <message id="quote_customer">
        <source>Customer</source>
        <translation>Client</translation>
    </message>
    <message id="quote_date">
        <source>Quote Date</source>
        <translation>Date du devis</translation>
    </message>
    <message id="quote_details_title">
        <source>Quote Details</source>
        <translation>Détails du devis</translation>
    </message>
    <message id="quote_discount">
        <source>Discount</source>
        <translation>Remise</translation>
    </message>
    <message id="quote_discount_type">
        <source>Disc. Type</source>
        <translation>Type de remise</translation>
    </message>
    <message id="quote_download_export">
        <source>Download / Export</source>
        <translation>Télécharger / Exporter</translation>
    </message>
    <message id="quote_edit_item_title">
        <source>Edit Item</source>
        <translation>Modifier l'article</translation>
    </message>
    <message id="quote_edit_title">
        <source>Edit Quote</source>
        <translation>Modifier le devis</translation>
    </message>
    <message id="quote_items_heading">
        <source>QUOTE ITEMS</source>
        <translation>ARTICLES DU DEVIS</translation>
    </message>
    <message id="quote_no_products_loaded">
        <source>No products loaded. Make sure the catalog is synced.</source>
        <translation>Aucun produit chargé. Vérifiez que le catalogue est synchronisé.</translation>
    </message>
    <message id="quote_notes_hint">
        <source>Internal notes...</source>
        <translation>Notes internes...</translation>
    </message>
    <message id="quote_preview_date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="quote_preview_title">
        <source>Quote Preview</source>
        <translation>Aperçu du devis</translation>
    </message>
    <message id="quote_print">
        <source>Print Quote</source>
        <translation>Imprimer le devis</translation>
    </message>
    <message id="quote_print_settings">
        <source>Print Settings</source>
        <translation>Paramètres d'impression</translation>
    </message>
    <message id="quote_qty_price_positive">
        <source>Quantity and price must be &gt; 0</source>
        <translation>La quantité et le prix doivent être &gt; 0</translation>
    </message>
    <message id="quote_save_error">
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message id="quote_search_products_hint">
        <source>Search products by name or SKU...</source>
        <translation>Rechercher des produits par nom ou SKU...</translation>
    </message>
    <message id="quote_select_product">
        <source>Select product...</source>
        <translation>Choisir un produit...</translation>
    </message>
    <message id="quote_tax_rate">
        <source>Tax Rate %</source>
        <translation>Taux de taxe %</translation>
    </message>
    <message id="quote_tax_tva">
        <source>Tax (TVA)</source>
        <translation>Taxe (TVA)</translation>
    </message>
    <message id="quote_terms">
        <source>Terms &amp; Conditions</source>
        <translation>Conditions générales</translation>
    </message>
    <message id="quote_terms_hint">
        <source>Payment terms...</source>
        <translation>Conditions de paiement...</translation>
    </message>
    <message id="quote_unit_price">
        <source>Unit Price</source>
        <translation>Prix unitaire</translation>
    </message>
    <message id="quote_update">
        <source>Update Quote</source>
        <translation>Mettre à jour le devis</translation>
    </message>
    <message id="quote_update_subtitle">
        <source>Update quote #%1</source>
        <translation>Mettre à jour le devis n° %1</translation>
    </message>
    <message id="quote_updated_check">
        <source>Quote updated ✓</source>
        <translation>Devis mis à jour ✓</translation>
    </message>
    <message id="quote_valid_qty_price">
        <source>Please enter valid quantity and price</source>
        <translation>Saisissez une quantité et un prix valides</translation>
    </message>
    <message id="quote_valid_until">
        <source>Valid Until</source>
        <translation>Valable jusqu'au</translation>
    </message>
    <message id="quote_valid_until_before">
        <source>The valid until date cannot be before the quote date</source>
        <translation>La date de validité ne peut pas précéder la date du devis</translation>
    </message>
    <message id="quote_view_subtitle">
        <source>View quote #%1</source>
        <translation>Consulter le devis n° %1</translation>
    </message>
    <message id="tva_percent">
        <source>TVA %</source>
        <translation>TVA %</translation>
    </message>
    <message id="walk_in">
        <source>Walk-in</source>
        <translation>Client de passage</translation>
    </message>
    <message id="walk_in_customer_hint">
        <source>Walk-in customer...</source>
        <translation>Client de passage...</translation>
    </message>
    <message id="po_receive_items_failed">
        <source>Failed to receive items: %1</source>
        <translation>Échec de la réception des articles : %1</translation>
    </message>
    <message id="po_pack_units" numerus="yes">
        <source>%1 · %n units</source>
        <translation>
            <numerusform>%1 · %n unité</numerusform>
            <numerusform>%1 · %n unités</numerusform>
        </translation>
    </message>
    <message id="po_enter_quantity_above_zero">
        <source>Enter a quantity above 0</source>
        <translation>Saisissez une quantité supérieure à 0</translation>
    </message>
    <message id="po_nothing_left_to_receive">
        <source>Nothing left to receive</source>
        <translation>Plus rien à recevoir</translation>
    </message>
    <message id="po_only_left_to_receive">
        <source>Only %1 left to receive</source>
        <translation>Il ne reste que %1 à recevoir</translation>
    </message>
    <message id="po_received_line">
        <source>Received %1 × %2 ✓</source>
        <translation>Reçu %1 × %2 ✓</translation>
    </message>
    <message id="history_detail_given_back">
        <source>Given back</source>
        <translation>Rendu au client</translation>
    </message>
    <message id="purchase_order_waiting_to_be_sent">
        <source>This purchase order is waiting to be sent; try again once it has reached the back office.</source>
        <translation>Ce bon de commande attend d’être envoyé ; réessayez quand il sera parvenu au back-office.</translation>
    </message>
    <message id="quote_waiting_to_be_sent">
        <source>This quote is waiting to be sent; try again once it has reached the back office.</source>
        <translation>Ce devis attend d’être envoyé ; réessayez quand il sera parvenu au back-office.</translation>
    </message>
    <message id="invoices_fetch_failed">
        <source>Failed to fetch invoices</source>
        <translation>Impossible de récupérer les factures</translation>
    </message>
    <message id="network_error_detail">
        <source>Network error: %1</source>
        <translation>Erreur réseau : %1</translation>
    </message>
    <message id="internet_connection_missing">
        <source>No internet connection. Please check your network.</source>
        <translation>Pas de connexion Internet. Vérifiez votre réseau.</translation>
    </message>
    <message id="invoice_payment_record_failed">
        <source>Failed to record payment</source>
        <translation>Impossible d’enregistrer le paiement</translation>
    </message>
    <message id="purchase_order_approve_failed">
        <source>Failed to approve purchase order</source>
        <translation>Impossible d’approuver le bon de commande</translation>
    </message>
    <message id="purchase_order_cancel_failed">
        <source>Failed to cancel purchase order</source>
        <translation>Impossible d’annuler le bon de commande</translation>
    </message>
    <message id="purchase_orders_fetch_failed">
        <source>Failed to fetch purchase orders</source>
        <translation>Impossible de récupérer les bons de commande</translation>
    </message>
    <message id="purchase_payment_failed">
        <source>Failed to add payment</source>
        <translation>Impossible d’ajouter le paiement</translation>
    </message>
    <message id="purchase_receive_failed">
        <source>Failed to receive items</source>
        <translation>Impossible de réceptionner les articles</translation>
    </message>
    <message id="quote_convert_failed">
        <source>Failed to convert quote</source>
        <translation>Impossible de convertir le devis</translation>
    </message>
    <message id="quote_not_convertible">
        <source>Quote cannot be converted: %1</source>
        <translation>Le devis ne peut pas être converti : %1</translation>
    </message>
    <message id="quotes_fetch_failed">
        <source>Failed to fetch quotes</source>
        <translation>Impossible de récupérer les devis</translation>
    </message>
    <message id="request_refused">
        <source>the request was refused</source>
        <translation>la demande a été refusée</translation>
    </message>
    <message id="saved_offline_will_sync">
        <source>Saved offline — will sync automatically when connected.</source>
        <translation>Enregistré hors ligne — sera synchronisé automatiquement une fois connecté.</translation>
    </message>
    <message id="server_refused_it">
        <source>the server refused it</source>
        <translation>le serveur l’a refusé</translation>
    </message>
    <message id="shift_summary_refused">
        <source>Failed to get shift summary</source>
        <translation>Impossible d’obtenir le résumé de la session</translation>
    </message>
    <message id="suppliers_fetch_failed">
        <source>Failed to fetch suppliers</source>
        <translation>Impossible de récupérer les fournisseurs</translation>
    </message>
    <message id="validation_error_detail">
        <source>Validation error: %1</source>
        <translation>Erreur de validation : %1</translation>
    </message>
    <message id="cash_transaction_refused">
        <source>Failed to add cash transaction</source>
        <translation>Impossible d’ajouter le mouvement de caisse</translation>
    </message>
    <message id="shift_close_refused">
        <source>Failed to close shift</source>
        <translation>Impossible de clôturer la session</translation>
    </message>
    <message id="shift_open_refused">
        <source>Failed to open shift</source>
        <translation>Impossible d’ouvrir la session</translation>
    </message>
    <message id="price_mode_ht">
        <source>HT</source>
        <translation>HT</translation>
    </message>
    <message id="price_mode_ttc">
        <source>TTC</source>
        <translation>TTC</translation>
    </message>
    <message id="quote_col_disc">
        <source>DISC</source>
        <translation>REM.</translation>
    </message>
    <message id="quote_total_discount">
        <source>DISCOUNT</source>
        <translation>REMISE</translation>
    </message>
    <message id="stock_alert_low">
        <source>LOW</source>
        <translation>BAS</translation>
    </message>
    <message id="stock_alert_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="stock_alert_out">
        <source>OUT</source>
        <translation>ÉPUISÉ</translation>
    </message>
    <message id="totals_tva">
        <source>TVA</source>
        <translation>TVA</translation>
    </message>
    <message id="value_not_available">
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message id="vat_tick">
        <source>TVA</source>
        <translation>TVA</translation>
    </message>
    <message id="categories_fetch_failed">
        <source>Failed to fetch categories</source>
        <translation>Impossible de récupérer les catégories</translation>
    </message>
    <message id="category_create_failed">
        <source>Failed to create category</source>
        <translation>Impossible de créer la catégorie</translation>
    </message>
    <message id="category_delete_failed">
        <source>Failed to delete category</source>
        <translation>Impossible de supprimer la catégorie</translation>
    </message>
    <message id="category_id_label">
        <source>ID</source>
        <translation>Identifiant</translation>
    </message>
    <message id="category_update_failed">
        <source>Failed to update category</source>
        <translation>Impossible de modifier la catégorie</translation>
    </message>
    <message id="invoice_create_failed">
        <source>Failed to create invoice</source>
        <translation>Impossible de créer la facture</translation>
    </message>
    <message id="invoice_delete_failed">
        <source>Failed to delete invoice</source>
        <translation>Impossible de supprimer la facture</translation>
    </message>
    <message id="invoice_update_failed">
        <source>Failed to update invoice</source>
        <translation>Impossible de modifier la facture</translation>
    </message>
    <message id="terminal_configuration_missing">
        <source>No terminal configuration is stored on this device.</source>
        <translation>Aucune configuration de terminal n'est enregistrée sur cet appareil.</translation>
    </message>
    <message id="preview_tax_id_line">
        <source>ICE: %1</source>
        <translation>ICE : %1</translation>
    </message>
    <message id="product_create_failed">
        <source>Failed to create product</source>
        <translation>Impossible de créer le produit</translation>
    </message>
    <message id="product_delete_failed">
        <source>Failed to delete product</source>
        <translation>Impossible de supprimer le produit</translation>
    </message>
    <message id="product_update_failed">
        <source>Failed to update product</source>
        <translation>Impossible de modifier le produit</translation>
    </message>
    <message id="products_fetch_failed">
        <source>Failed to fetch products</source>
        <translation>Impossible de récupérer les produits</translation>
    </message>
    <message id="quote_create_failed">
        <source>Failed to create quote</source>
        <translation>Impossible de créer le devis</translation>
    </message>
    <message id="quote_delete_failed">
        <source>Failed to delete quote</source>
        <translation>Impossible de supprimer le devis</translation>
    </message>
    <message id="quote_update_failed">
        <source>Failed to update quote</source>
        <translation>Impossible de modifier le devis</translation>
    </message>
    <message id="stock_adjust_failed">
        <source>Failed to adjust stock</source>
        <translation>Impossible d'ajuster le stock</translation>
    </message>
    <message id="terminal_token_missing">
        <source>The terminal's API token is missing.</source>
        <translation>Le jeton d'API du terminal est manquant.</translation>
    </message>
    <message id="unit_create_failed">
        <source>Failed to create unit</source>
        <translation>Impossible de créer l'unité</translation>
    </message>
    <message id="unit_delete_failed">
        <source>Failed to delete unit</source>
        <translation>Impossible de supprimer l'unité</translation>
    </message>
    <message id="unit_update_failed">
        <source>Failed to update unit</source>
        <translation>Impossible de modifier l'unité</translation>
    </message>
    <message id="units_fetch_failed">
        <source>Failed to fetch units</source>
        <translation>Impossible de récupérer les unités</translation>
    </message>
    <message id="user_create_failed">
        <source>Failed to create user</source>
        <translation>Impossible de créer l'utilisateur</translation>
    </message>
    <message id="user_delete_failed">
        <source>Failed to delete user</source>
        <translation>Impossible de supprimer l'utilisateur</translation>
    </message>
    <message id="user_update_failed">
        <source>Failed to update user</source>
        <translation>Impossible de modifier l'utilisateur</translation>
    </message>
    <message id="users_fetch_failed">
        <source>Failed to fetch users</source>
        <translation>Impossible de récupérer les utilisateurs</translation>
    </message>
    <message id="users_reply_invalid">
        <source>Invalid response format</source>
        <translation>Format de réponse invalide</translation>
    </message>
    <message id="users_reply_unexpected">
        <source>Unexpected response format</source>
        <translation>Format de réponse inattendu</translation>
    </message>
    <message id="users_sync_failed">
        <source>Failed to sync users</source>
        <translation>Impossible de synchroniser les utilisateurs</translation>
    </message>
    <message id="movement_drop">
        <source>Drop</source>
        <translation>Retrait</translation>
    </message>
    <message id="movement_float">
        <source>Float</source>
        <translation>Fond de caisse</translation>
    </message>
    <message id="movement_payout">
        <source>Payout</source>
        <translation>Sortie</translation>
    </message>
    <message id="movement_refund">
        <source>Refund</source>
        <translation>Remboursement</translation>
    </message>
    <message id="movement_sale">
        <source>Sale</source>
        <translation>Vente</translation>
    </message>
    <message id="tax_rate_choice">
        <source>TVA %1%</source>
        <translation>TVA %1%</translation>
    </message>
    <message id="tax_rate_exempt">
        <source>Exempt (0%)</source>
        <translation>Exonéré (0%)</translation>
    </message>
    <message id="purchase_order_create_failed">
        <source>Failed to create purchase order</source>
        <translation>Impossible de créer le bon de commande</translation>
    </message>
    <message id="purchase_order_delete_failed">
        <source>Failed to delete purchase order</source>
        <translation>Impossible de supprimer le bon de commande</translation>
    </message>
    <message id="purchase_order_update_failed">
        <source>Failed to update purchase order</source>
        <translation>Impossible de modifier le bon de commande</translation>
    </message>
    <message id="server_record_without_id">
        <source>The back office sent a record without its id</source>
        <translation>Le back-office a envoyé un enregistrement sans identifiant</translation>
    </message>
    <message id="users_synced">
        <source>Synced</source>
        <translation>Synchronisation terminée</translation>
    </message>
    <message id="validation_failed">
        <source>Validation failed</source>
        <translation>Échec de la validation</translation>
    </message>
    <message id="category_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this category. Save again: it will not be made twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré cette catégorie. Enregistrez à nouveau : elle ne sera pas créée deux fois.</translation>
    </message>
    <message id="invoice_payment_unconfirmed">
        <source>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré ce paiement. Enregistrez-le à nouveau : il ne sera pas encaissé deux fois.</translation>
    </message>
    <message id="po_payment_unconfirmed">
        <source>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré ce paiement. Enregistrez-le à nouveau : il ne sera pas encaissé deux fois.</translation>
    </message>
    <message id="po_approve_unconfirmed">
        <source>The back office had a problem (status %1) and may have approved this order. Approve it again: it will not be done twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être approuvé cette commande. Approuvez-la à nouveau : elle ne sera pas approuvée deux fois.</translation>
    </message>
    <message id="po_receive_unconfirmed">
        <source>The back office had a problem (status %1) and may have counted these goods. Receive them again: they will not be counted twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être comptabilisé ces marchandises. Réceptionnez-les à nouveau : elles ne seront pas comptées deux fois.</translation>
    </message>
    <message id="product_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this product. Save again: it will not be made twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré ce produit. Enregistrez à nouveau : il ne sera pas créé deux fois.</translation>
    </message>
    <message id="unit_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this unit. Save again: it will not be made twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré cette unité. Enregistrez à nouveau : elle ne sera pas créée deux fois.</translation>
    </message>
    <message id="user_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this user. Save again: it will not be made twice.</source>
        <translation>Le back-office a rencontré un problème (statut %1) et a peut-être enregistré cet utilisateur. Enregistrez à nouveau : il ne sera pas créé deux fois.</translation>
    </message>
    <message id="category_made_as_first_sent">
        <source>The category was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>La catégorie a été créée sous « %1 ». Vos modifications n'ont pas été enregistrées : modifiez-la pour les apporter.</translation>
    </message>
    <message id="create_queued_as_first_sent">
        <source>Kept offline as “%1”, as first sent, to sync when connected. Your changes were not saved.</source>
        <translation>Conservé hors ligne sous « %1 », tel qu'envoyé la première fois, synchronisé à la connexion. Vos modifications n'ont pas été enregistrées.</translation>
    </message>
    <message id="product_made_as_first_sent">
        <source>The product was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>Le produit a été créé sous « %1 ». Vos modifications n'ont pas été enregistrées : modifiez-le pour les apporter.</translation>
    </message>
    <message id="unit_made_as_first_sent">
        <source>The unit was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>L'unité a été créée sous « %1 ». Vos modifications n'ont pas été enregistrées : modifiez-la pour les apporter.</translation>
    </message>
    <message id="user_made_as_first_sent">
        <source>The user was made as “%1”. Your changes were not saved: edit the user to change them.</source>
        <translation>L'utilisateur a été créé sous « %1 ». Vos modifications n'ont pas été enregistrées : modifiez l'utilisateur pour les apporter.</translation>
    </message>
    <message id="payment_queued_as_first_sent">
        <source>Payment of %1 saved offline as it was first sent, to sync when connected; the changes to the form were not sent.</source>
        <translation>Paiement de %1 enregistré hors ligne tel qu’il a été envoyé la première fois, synchronisé à la connexion ; les modifications du formulaire n’ont pas été envoyées.</translation>
    </message>
    <message id="payment_recorded_as_first_sent">
        <source>Payment of %1 recorded as it was first sent; the changes to the form were not sent.</source>
        <translation>Paiement de %1 enregistré tel qu’il a été envoyé la première fois ; les modifications du formulaire n’ont pas été envoyées.</translation>
    </message>
    <message id="po_received_as_first_sent">
        <source>Received %1 × %2 as it was first sent; the change to the quantity was not sent.</source>
        <translation>Reçu %1 × %2 tel qu’envoyé la première fois ; la modification de la quantité n’a pas été envoyée.</translation>
    </message>
    <message id="list_may_be_out_of_date">
        <source>These figures may be out of date: the back office may have made a change that is not shown yet. They are read again when it answers.</source>
        <translation>Ces chiffres ne sont peut-être pas à jour : le back-office a peut-être enregistré une modification qui n'apparaît pas encore. Ils seront relus dès qu'il répondra.</translation>
    </message>
    <message id="balance_may_be_out_of_date">
        <source>This balance may be out of date: the back office may have taken a payment that is not shown yet.</source>
        <translation>Ce solde n'est peut-être pas à jour : le back-office a peut-être enregistré un paiement qui n'apparaît pas encore.</translation>
    </message>
    <message id="figures_may_be_out_of_date">
        <source>These figures may be out of date: the back office may have made a change that is not shown yet.</source>
        <translation>Ces chiffres ne sont peut-être pas à jour : le back-office a peut-être enregistré une modification qui n'apparaît pas encore.</translation>
    </message>
    <message id="pending_may_be_out_of_date">
        <source>What is still to come may be out of date: the back office may have counted goods that are not shown yet.</source>
        <translation>La quantité restant à recevoir n'est peut-être pas à jour : le back-office a peut-être comptabilisé des marchandises qui n'apparaissent pas encore.</translation>
    </message>
    <message id="category_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this category. Save again: it will not be made twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré cette catégorie. Enregistrez à nouveau : elle ne sera pas créée deux fois.</translation>
    </message>
    <message id="invoice_payment_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré ce paiement. Enregistrez-le à nouveau : il ne sera pas encaissé deux fois.</translation>
    </message>
    <message id="po_approve_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have approved this order. Approve it again: it will not be done twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être approuvé cette commande. Approuvez-la à nouveau : elle ne sera pas approuvée deux fois.</translation>
    </message>
    <message id="po_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this order. Save again: it will not be made twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré cette commande. Enregistrez à nouveau : elle ne sera pas créée deux fois.</translation>
    </message>
    <message id="po_made_as_first_sent">
        <source>The purchase order was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>Le bon de commande a été créé sous « %1 ». Vos modifications n'ont pas été enregistrées : modifiez-le pour les apporter.</translation>
    </message>
    <message id="po_payment_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré ce paiement. Enregistrez-le à nouveau : il ne sera pas encaissé deux fois.</translation>
    </message>
    <message id="po_receive_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have counted these goods. Receive them again: they will not be counted twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être comptabilisé ces marchandises. Réceptionnez-les à nouveau : elles ne seront pas comptées deux fois.</translation>
    </message>
    <message id="product_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this product. Save again: it will not be made twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré ce produit. Enregistrez à nouveau : il ne sera pas créé deux fois.</translation>
    </message>
    <message id="quote_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this quote. Save again: it will not be made twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré ce devis. Enregistrez à nouveau : il ne sera pas créé deux fois.</translation>
    </message>
    <message id="quote_made_as_first_sent">
        <source>The quote was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>Le devis a été créé sous « %1 ». Vos modifications n'ont pas été enregistrées : modifiez-le pour les apporter.</translation>
    </message>
    <message id="unit_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this unit. Save again: it will not be made twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré cette unité. Enregistrez à nouveau : elle ne sera pas créée deux fois.</translation>
    </message>
    <message id="user_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this user. Save again: it will not be made twice.</source>
        <translation>Aucune réponse claire n'est venue du back-office, qui a peut-être enregistré cet utilisateur. Enregistrez à nouveau : il ne sera pas créé deux fois.</translation>
    </message>
</context>
</TS>
